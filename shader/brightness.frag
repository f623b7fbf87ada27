#version 440

// Colours moved towards white (or black for a negative brightness) by the brightness, as the
// classic brightness-and-contrast effect draws them with the contrast left alone.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float brightness;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 pixel = texture(source, qt_TexCoord0);
    vec3 color = pixel.rgb / max(1.0 / 256.0, pixel.a);
    color = mix(color, vec3(step(0.0, brightness)), abs(brightness));
    fragColor = vec4(color * pixel.a, pixel.a) * qt_Opacity;
}
