#version 440

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float progValue;
};
layout(binding = 1) uniform sampler2D masterSource;
layout(binding = 2) uniform sampler2D slaveSource;

float sstep(float edge0, float edge1, float v)
{
    float t = clamp((v - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

void main()
{
    float c = qt_TexCoord0.x;
    float r = 1.0 - progValue;
    vec4 newColor = texture(masterSource, qt_TexCoord0);
    vec4 oldColor = texture(slaveSource, qt_TexCoord0);
    newColor.a *= sstep(c + 0.1, c, r);
    fragColor = (newColor * step(r, c) + oldColor * step(c, r)) * qt_Opacity;
}
