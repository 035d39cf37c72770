// The mip pyramid of the gaussian blur and of depth of field. A weight is the share that the sharper image keeps.
#ifdef FRAGMENT
uniform sampler2D _SourceTex, _OriginTex, _Origin, _DOF_Depth;
uniform float _GaussianBlur_Weight, _DOF_Blur_Weight;
uniform vec4 _DOF_Params;
out vec4 result;

float OutOfFocus() {
  float depth = EyeDepth(texture(_DOF_Depth, uv).r);
  return clamp(max(_DOF_Params.x - depth, depth - _DOF_Params.y) / _DOF_Params.z, 0.0, 1.0);
}

void main() {
#ifdef DOWN
  result = texture(_SourceTex, uv);
#else
  result = Box(_SourceTex, uv, 0.75);
#endif
#if defined(BLUR_UP)
  result.a = 1.0 - _GaussianBlur_Weight;
#elif defined(BLUR_COMBINE)
  result = mix(result, texture(_OriginTex, uv), _GaussianBlur_Weight);
#elif defined(FOCUS_UP)
  result.a = 1.0 - _DOF_Blur_Weight;
#elif defined(FOCUS_COMBINE)
  result = mix(texture(_Origin, uv), result, OutOfFocus());
#elif defined(FOCUS_IN_PLACE)
  result.a = OutOfFocus();
#endif
}
#endif
