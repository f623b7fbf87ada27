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
    vec4 newColor = texture(masterSource, qt_TexCoord0);
    vec4 oldColor = texture(slaveSource, qt_TexCoord0);
    fragColor = (oldColor * (1.0 - progValue) + newColor * progValue) * qt_Opacity;
}
