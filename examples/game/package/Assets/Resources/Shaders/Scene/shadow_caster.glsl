// The depth of a shadow caster as its light sees it. The slice's bias pushes it away from the light: _ShadowBias holds
// (depth, normal) as negative distances, and the normal share grows as the light grazes the surface.
#ifdef VERTEX
uniform mat4 morva_MatrixVP, morva_ObjectToWorld;
uniform vec4 _ShadowBias, _LightDirection;
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;

void main() {
  vec3 positionWS = (morva_ObjectToWorld * vec4(position, 1)).xyz;
  vec3 normalWS = normalize(transpose(inverse(mat3(morva_ObjectToWorld))) * normal);
  vec3 towardsLight = _LightDirection.xyz;
  float grazing = 1.0 - clamp(dot(towardsLight, normalWS), 0.0, 1.0);
  positionWS += towardsLight * _ShadowBias.x + normalWS * (grazing * _ShadowBias.y);
  gl_Position = morva_MatrixVP * vec4(positionWS, 1);
  // A caster between the light and the near plane is flattened onto that plane, not cut away.
  gl_Position.z = max(gl_Position.z, -gl_Position.w);
}
#else
void main() {}
#endif
