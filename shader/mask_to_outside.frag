#version 440

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
};
layout(binding = 1) uniform sampler2D masterSource;
layout(binding = 2) uniform sampler2D slaveSource;
layout(binding = 3) uniform sampler2D maskSource;

void main()
{
    float m = texture(maskSource, qt_TexCoord0).r;
    vec4 newColor = texture(masterSource, qt_TexCoord0);
    vec4 oldColor = texture(slaveSource, qt_TexCoord0);
    fragColor = (newColor * step(m, 0.5) + oldColor * step(0.5, m)) * qt_Opacity;
}
