// The vertex stage of a pass over the whole target: one triangle on the far plane. Drawn as a quad, its second half has
// no area. With PLACED it is a real quad, which _BlitScaleBiasRt places.
#ifdef VERTEX
uniform vec4 _BlitScaleBias;
uniform vec4 _BlitScaleBiasRt;
out vec2 uv;

void main() {
#ifdef PLACED
  vec2 corner = vec2(gl_VertexID >= 2, gl_VertexID == 1 || gl_VertexID == 2);
  vec2 place = corner * _BlitScaleBiasRt.xy + _BlitScaleBiasRt.zw;
#else
  vec2 corner = 2.0 * vec2(gl_VertexID >= 2, gl_VertexID == 1);
  vec2 place = corner;
#endif
#ifdef UNSCALED
  uv = corner;
#else
  uv = corner * _BlitScaleBias.xy + _BlitScaleBias.zw;
#endif
  gl_Position = vec4(place * 2.0 - 1.0, 1, 1);
}
#else
in vec2 uv;
#endif
