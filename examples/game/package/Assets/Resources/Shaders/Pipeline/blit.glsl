#ifdef FRAGMENT
uniform float _BlitMipLevel;
out vec4 result;

#ifdef CUBE
uniform samplerCube _SourceCubeTex;

// Unfolds an octahedron: +Z lies in the middle of the slice and -Z in its corners.
void main() {
  vec2 folded = uv * 2.0 - 1.0;
  vec3 direction = vec3(folded, 1.0 - abs(folded.x) - abs(folded.y));
  direction.xy -= sign(folded) * max(-direction.z, 0.0);
  result = textureLod(_SourceCubeTex, direction, _BlitMipLevel);
}
#else
uniform sampler2D _SourceTex;

void main() {
  result = textureLod(_SourceTex, uv, _BlitMipLevel);
#ifdef _LINEAR_TO_SRGB_CONVERSION
  vec3 linear = max(result.rgb, 0.0);
  result.rgb = mix(1.055 * pow(linear, vec3(1.0 / 2.4)) - 0.055, linear * 12.92, lessThan(linear, vec3(0.0031308)));
#endif
}
#endif
#endif
