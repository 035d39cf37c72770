#ifdef FRAGMENT
uniform vec4 _SourceRes_TexelSize, _LayerRes_TexelSize, _Deinterleaving_Offset0010, _Deinterleaving_Offset0111;

#if defined(SPLIT_DEPTH) || defined(SPLIT_NORMALS)
uniform sampler2D _SourceTex;
layout(location = 0) out vec4 layers[4];

// A layer of depth holds the eye depth.
vec4 Fetch(vec2 offset) {
  vec4 value = texture(_SourceTex, (floor(gl_FragCoord.xy) * _SourceRes_TexelSize.z + offset + 0.5) * _SourceRes_TexelSize.xy);
#ifdef SPLIT_DEPTH
  value.r = EyeDepth(value.r);
#endif
  return value;
}

void main() {
  layers[0] = Fetch(_Deinterleaving_Offset0010.xy);
  layers[1] = Fetch(_Deinterleaving_Offset0010.zw);
  layers[2] = Fetch(_Deinterleaving_Offset0111.xy);
  layers[3] = Fetch(_Deinterleaving_Offset0111.zw);
}
#elif defined(MARCH)
uniform sampler2D _HBAO_Deinterleave_Depth, _HBAO_Deinterleave_Normal;
uniform mat4 morva_MatrixV;
uniform vec4 _UVToView, _HBAO_Jitter;
uniform float _Intensity, _MaxPixelRadius, _AngleBiasValue, _AOmultiplier, _MaxDistance, _DistanceFalloff;
uniform float _Radius, _NegInvRadius2, _RayMarchingStepCount, _RayMarchingDirectionCount;
out vec4 result;

vec3 ViewPosition(vec2 texel) {
  texel = clamp(floor(texel), vec2(0), _LayerRes_TexelSize.zw - 1.0);
  vec2 at = (texel + 0.5) * _SourceRes_TexelSize.z * _SourceRes_TexelSize.xy;
  float depth = texelFetch(_HBAO_Deinterleave_Depth, ivec2(texel), 0).r;
  if (morva_OrthoParams.w == 1.0) return vec3((at * 2.0 - 1.0) * morva_OrthoParams.xy, -depth);
  return vec3(vec2(at.x, 1.0 - at.y) * _UVToView.xy + _UVToView.zw, -1) * depth;
}

// How many texels of a layer the radius covers at the point; _Radius holds it at a distance of 1 in perspective.
float RadiusInTexels(vec3 centre) {
  return morva_OrthoParams.w == 1.0 ? _Radius * _UVToView.w / morva_OrthoParams.y : _Radius / -centre.z;
}

void main() {
  vec3 centre = ViewPosition(gl_FragCoord.xy);
  vec3 normal = normalize(mat3(morva_MatrixV) * (texture(_HBAO_Deinterleave_Normal, uv).xyz * 2.0 - 1.0));
  float stride = min(RadiusInTexels(centre), _MaxPixelRadius) / _RayMarchingStepCount;
  float sum = 0.0;
  for (float d = 0.0; d < _RayMarchingDirectionCount; ++d) {
    float angle = _HBAO_Jitter.x + radians(360.0) * d / _RayMarchingDirectionCount;
    for (float s = 0.0; s < _RayMarchingStepCount; ++s) {
      vec3 ray = ViewPosition(gl_FragCoord.xy + vec2(cos(angle), sin(angle)) * (1.0 + (s + _HBAO_Jitter.y) * stride)) - centre;
      float squared = max(dot(ray, ray), 1e-8);
      sum += max(dot(normal, ray) * inversesqrt(squared) - _AngleBiasValue, 0.0) * max(1.0 + squared * _NegInvRadius2, 0.0);
    }
  }
  float fade = clamp((_MaxDistance + centre.z) / _DistanceFalloff, 0.0, 1.0);
  result = vec4(fade * _Intensity * _AOmultiplier * sum / (_RayMarchingDirectionCount * _RayMarchingStepCount));
}
#elif defined(MERGE)
uniform highp sampler2DArray _SourceTex;
out vec4 result;

void main() {
  result = vec4(0);
  for (int layer = 0; layer < 4; ++layer) result += 0.25 * texture(_SourceTex, vec3(uv, layer));
}
#else
uniform sampler2D _SourceTex;
out vec4 result;

void main() { result = vec4(0, 0, 0, Box(_SourceTex, uv, 0.5).r); }
#endif
#endif
