// Rounded rectangles and distance-field glyphs, in the vertex layout of the canvas painter.
#ifdef VERTEX
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 texCoord;
layout(location = 3) in vec4 tint;
flat out vec3 shape;
out vec2 uv;
out vec4 color;

void main() {
  shape = normal;
  uv = texCoord;
  color = tint;
  gl_Position = vec4(position.xy, -1, 1);
}
#else
uniform sampler2D _Glyphs;
flat in vec3 shape;
in vec2 uv;
in vec4 color;
out vec4 result;

void main() {
  vec2 corner = abs(uv) - shape.xy + shape.z;
  float outsideFill = length(max(corner, 0.0)) + min(max(corner.x, corner.y), 0.0) - shape.z;
  float outside = shape.z < 0.0 ? 0.5 - texture(_Glyphs, uv).r : outsideFill;
  float pixel = shape.z < 0.0 ? fwidth(outside) : length(dFdx(uv));
  result = vec4(color.rgb, color.a * clamp(0.5 - outside / max(pixel, 1e-5), 0.0, 1.0));
#ifdef GRAY
  result.rgb = vec3(dot(result.rgb, vec3(0.2126, 0.7152, 0.0722)));
#endif
}
#endif
