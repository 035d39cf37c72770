#ifdef FRAGMENT
uniform sampler2D _SourceTex, _BloomTex;
uniform vec4 _Threshold, _Params;
out vec4 result;

void main() {
#if defined(PREFILTER)
  vec3 c = min(Box(_SourceTex, uv, 1.0).rgb, _Params.x);
  float brightness = max(c.r, max(c.g, c.b));
  float knee = clamp(brightness - _Threshold.y, 0.0, _Threshold.z);
  result = vec4(c * max(knee * knee * _Threshold.w, brightness - _Threshold.x) / max(brightness, 1e-4), 1);
#elif defined(UP)
  result = Box(_SourceTex, uv, 0.5 * _Params.y) + texture(_BloomTex, uv);
#else
  result = Box(_SourceTex, uv, 1.0);
#endif
}
#endif
