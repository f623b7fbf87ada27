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

void main()
{
    float p = progValue;
    vec2 newPos = vec2(qt_TexCoord0.x - (1.0 - p), qt_TexCoord0.y);
    vec4 newColor = texture(masterSource, newPos) * step(0.0, newPos.x);
    vec4 oldColor = texture(slaveSource, qt_TexCoord0) * step(qt_TexCoord0.x, 1.0 - p);
    fragColor = (newColor + oldColor) * qt_Opacity;
}
