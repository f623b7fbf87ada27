#version 440

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float progValue;
    float angleDegree;
};
layout(binding = 1) uniform sampler2D masterSource;
layout(binding = 2) uniform sampler2D slaveSource;

const float PI = 3.14159265;
const float RADIUS = 0.1;

bool insideUnitSquare(vec2 p)
{
    return p.x >= 0.0 && p.x <= 1.0 && p.y >= 0.0 && p.y <= 1.0;
}

// the back of the page: a grey tint of its colour
vec4 greyish(vec4 c)
{
    float grey = dot(c.rgb, vec3(0.344, 0.5, 0.156));
    return vec4(mix(vec3(grey), c.rgb, 0.4), c.a);
}

void main()
{
    float g = progValue;
    vec2 u = qt_TexCoord0;
    float a = radians(angleDegree);
    vec2 d = vec2(cos(a), sin(a));
    vec2 o = clamp(vec2(0.5) + d * 0.70710677, 0.0, 1.0);
    float reach = length(o - vec2(0.5)) * 2.0 * (1.0 + g * g);
    float dist = dot(u - o, d) + g * reach;
    vec2 l = u - d * dist;
    vec4 color;
    if (dist > RADIUS) {
        color = texture(masterSource, u);
        color.rgb = min(color.rgb, color.rgb * pow(clamp(dist - RADIUS, 0.0, 1.0) * 1.5, 0.1));
    } else if (dist >= 0.0) {
        float theta = asin(dist / RADIUS);
        vec2 back = l + d * (PI - theta) * RADIUS;
        vec2 front = l + d * theta * RADIUS;
        if (insideUnitSquare(back))
            color = greyish(texture(slaveSource, back));
        else
            color = texture(slaveSource, front);
        color.rgb *= pow(clamp((RADIUS - dist) / RADIUS, 0.0, 1.0), 0.2);
    } else {
        vec2 back = l + d * (abs(dist) + PI * RADIUS);
        if (insideUnitSquare(back))
            color = greyish(texture(slaveSource, back));
        else
            color = texture(slaveSource, u);
    }
    fragColor = color * qt_Opacity;
}
