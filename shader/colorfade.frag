#version 440

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float progValue;
    vec4 efColor;
};
layout(binding = 1) uniform sampler2D masterSource;
layout(binding = 2) uniform sampler2D slaveSource;

void main()
{
    float p = progValue;
    vec4 newColor = texture(masterSource, qt_TexCoord0);
    vec4 oldColor = texture(slaveSource, qt_TexCoord0);
    if (p < 0.5)
        fragColor = (oldColor * (1.0 - 2.0 * p) + efColor * 2.0 * p) * qt_Opacity;
    else
        fragColor = (newColor * (2.0 * p - 1.0) + efColor * (2.0 - 2.0 * p)) * qt_Opacity;
}
