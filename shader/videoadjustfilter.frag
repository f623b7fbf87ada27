#version 440

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
};
layout(binding = 1) uniform sampler2D source1;

// ITU-R BT.601, limited range
const mat3 RGB_TO_YCBCR = mat3(
    65.481 / 255.0, -37.797 / 255.0, 112.0 / 255.0,
    128.553 / 255.0, -74.203 / 255.0, -93.786 / 255.0,
    24.966 / 255.0, 112.0 / 255.0, -18.214 / 255.0);
const vec3 YCBCR_OFFSET = vec3(16.0 / 255.0, 128.0 / 255.0, 128.0 / 255.0);
const mat3 YCBCR_TO_RGB = mat3(
    1.164383, 1.164383, 1.164383,
    0.0, -0.391762, 2.017232,
    1.596027, -0.812968, 0.0);

void main()
{
    vec4 source = texture(source1, qt_TexCoord0);
    vec3 ycbcr = RGB_TO_YCBCR * (source.rgb * 1.2) + YCBCR_OFFSET;
    ycbcr.x = (clamp(ycbcr.x, 0.2, 1.0) - 0.2) / 0.8;
    vec3 rgb = YCBCR_TO_RGB * (ycbcr - YCBCR_OFFSET);
    fragColor = vec4(rgb, source.a);
}
