// What the post-processing shaders share.
#ifdef FRAGMENT
uniform vec4 _ZBufferParams, _ProjectionParams;
uniform vec4 morva_OrthoParams;  // The half width and height of an orthographic view, which w marks with 1.

// The distance in front of the camera of a depth from its buffer, which an orthographic camera fills evenly.
float EyeDepth(float depth) {
  if (morva_OrthoParams.w == 1.0) return mix(_ProjectionParams.y, _ProjectionParams.z, depth);
  return 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
}

float Luminance(vec3 color) { return dot(color, vec3(0.2126, 0.7152, 0.0722)); }

vec3 ToSrgb(vec3 c) {
  return mix(1.055 * pow(max(c, 0.0), vec3(1.0 / 2.4)) - 0.055, c * 12.92, lessThan(c, vec3(0.0031308)));
}

vec3 ToLinear(vec3 c) { return mix(pow((max(c, 0.0) + 0.055) / 1.055, vec3(2.4)), c / 12.92, lessThan(c, vec3(0.04045))); }

// Four bilinear taps, `reach` texels from the centre.
vec4 Box(sampler2D image, vec2 at, float reach) {
  vec4 d = vec4(1, 1, -1, -1) * reach / vec2(textureSize(image, 0)).xyxy;
  return 0.25 * (texture(image, at + d.xy) + texture(image, at + d.zy) + texture(image, at + d.xw) + texture(image, at + d.zw));
}

// An axis of the grading table is sRGB up to white, which lies on a cell, and goes on for six stops.
const float kWhite = 19.0 / 31.0;
vec3 ToTable(vec3 c) { return ToSrgb(clamp(c, 0.0, 1.0)) * kWhite + log2(clamp(c, 1.0, 64.0)) / 6.0 * (1.0 - kWhite); }
vec3 FromTable(vec3 t) { return ToLinear(min(t / kWhite, 1.0)) * exp2(max(t - kWhite, 0.0) / (1.0 - kWhite) * 6.0); }
#endif
