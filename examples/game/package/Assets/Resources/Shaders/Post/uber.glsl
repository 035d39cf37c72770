#ifdef FRAGMENT
uniform sampler2D _SourceTex, _InternalLut, _UserLut, _Bloom_Texture, _LensDirt_Texture, _Grain_Texture;
uniform vec4 _Lut_Params, _UserLut_Params, _Vignette_Params1, _Vignette_Params2, _Bloom_Params, _LensDirt_Params;
uniform vec4 _Grain_Params, _Grain_TilingParams, _Distortion_Params1, _Distortion_Params2;
uniform float _Chroma_Params, _LensDirt_Intensity;
out vec4 result;

// `layout_` is the size of a texel and the number of the last cell.
vec3 LookUp(sampler2D strip, vec3 layout_, vec3 color) {
  vec3 cell = color * layout_.z;
  vec2 at = (cell.rg + 0.5) * layout_.xy + vec2(floor(cell.b) * layout_.y, 0);
  return mix(textureLod(strip, at, 0.0).rgb, textureLod(strip, at + vec2(layout_.y, 0), 0.0).rgb, fract(cell.b));
}

vec2 Distort(vec2 at) {
  vec4 lens = _Distortion_Params2;
  at = (at - 0.5) * lens.z + 0.5;
  vec2 ray = _Distortion_Params1.zw * (at - 0.5 - 0.5 * _Distortion_Params1.xy);
  float r = max(length(ray), 1e-5);
  return at + ray * ((lens.w > 0.0 ? tan(r * lens.x) / lens.y : lens.x * atan(r * lens.y)) / r - 1.0);
}

void main() {
  vec2 at = uv;
#ifdef _DISTORTION
  at = Distort(at);
#endif
  result = texture(_SourceTex, at);
  vec3 c = result.rgb;
#ifdef _CHROMATIC_ABERRATION
  vec2 shift = (at - 0.5) * dot(at - 0.5, at - 0.5) * _Chroma_Params * 2.0;
  c.gb = vec2(texture(_SourceTex, at - shift).g, texture(_SourceTex, at - 2.0 * shift).b);
#endif
#if defined(_BLOOM_LQ) || defined(_BLOOM_LQ_DIRT)
  vec3 bloom = texture(_Bloom_Texture, at).rgb * _Bloom_Params.rgb * _Bloom_Params.w;
  c += bloom;
#endif
#ifdef _BLOOM_LQ_DIRT
  c += bloom * _LensDirt_Intensity * texture(_LensDirt_Texture, uv * _LensDirt_Params.xy + _LensDirt_Params.zw).rgb;
#endif
  vec2 away = (at - _Vignette_Params2.xy) * _Vignette_Params2.z * vec2(_Vignette_Params1.w, 1);
  c *= mix(_Vignette_Params1.rgb, vec3(1), pow(max(1.0 - dot(away, away), 1e-6), _Vignette_Params2.w));
  c = LookUp(_InternalLut, _Lut_Params.xyz, ToTable(c * _Lut_Params.w));
  if (_UserLut_Params.w > 0.0) c = mix(c, LookUp(_UserLut, _UserLut_Params.xyz, c), _UserLut_Params.w);
  c = ToLinear(c);
#ifdef _FILM_GRAIN
  float grain = texture(_Grain_Texture, uv * _Grain_TilingParams.xy + _Grain_TilingParams.zw).r * 2.0 - 1.0;
  if (_Grain_TilingParams.x > 0.0) c += c * grain * _Grain_Params.x * (1.0 - _Grain_Params.y * sqrt(Luminance(c)));
#endif
#ifdef _LINEAR_TO_SRGB_CONVERSION
  c = ToSrgb(c);
#endif
  result.rgb = c;
}
#endif
