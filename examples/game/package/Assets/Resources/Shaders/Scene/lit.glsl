// A surface lit by every light, with decals, the ambient light and reflections. DEPTH_ONLY draws its depth alone.
#ifdef VERTEX
uniform mat4 morva_MatrixVP, morva_ObjectToWorld;
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 texCoord;
out vec3 positionWS;
out vec3 normalWS;
out vec2 uv;
out vec4 positionCS;
// The depth-only pass draws first, and this pass must meet its depths exactly.
invariant gl_Position;

void main() {
  vec4 world = morva_ObjectToWorld * vec4(position, 1);
  positionWS = world.xyz;
  normalWS = transpose(inverse(mat3(morva_ObjectToWorld))) * normal;
  uv = texCoord;
  positionCS = gl_Position = morva_MatrixVP * world;
}
#elif defined(DEPTH_ONLY)
void main() {}
#else
uniform vec4 _BaseColor, _EmissionColor;
uniform float _Smoothness, _Metallic;
uniform sampler2D _BaseMap;
in vec3 positionWS;
in vec3 normalWS;
in vec2 uv;
in vec4 positionCS;
layout(location = 0) out vec4 result;
#ifdef LIGHTING_PASS_OUTPUT_NEED_NORMAL
layout(location = 1) out vec4 normalOut;
#endif

Surface SurfaceHere() {
  Surface surface;
  surface.positionWS = positionWS;
  surface.normalWS = normalize(gl_FrontFacing ? normalWS : -normalWS);
  bool orthographic = morva_MatrixP[3][3] == 1.0;
  vec3 backward = vec3(morva_MatrixV[0][2], morva_MatrixV[1][2], morva_MatrixV[2][2]);
  surface.viewWS = orthographic ? backward : normalize(_WorldSpaceCameraPos.xyz - positionWS);
  surface.screenUV = positionCS.xy / positionCS.w * 0.5 + 0.5;
  surface.viewDepth = -(morva_MatrixV * vec4(positionWS, 1)).z;
  return surface;
}

void main() {
  vec4 base = texture(_BaseMap, uv) * _BaseColor;
  Surface surface = SurfaceHere();
  vec3 albedo = base.rgb;
  ApplyDecals(surface, albedo);
  float perceptualRoughness = 1.0 - clamp(_Smoothness, 0.0, 1.0);
  surface.roughness = max(perceptualRoughness * perceptualRoughness, 0.002);
  surface.diffuse = albedo * (0.96 - 0.96 * _Metallic);
  surface.specular = mix(vec3(0.04), albedo, _Metallic);

  float nv = clamp(dot(surface.normalWS, surface.viewWS), 0.0, 1.0);
  vec3 reflected = reflect(-surface.viewWS, surface.normalWS);
  vec3 color = LightSurface(surface, MainLight(positionWS)) + AdditionalLighting(surface);
  color += surface.diffuse * AmbientLight(surface.normalWS);
  color += Reflection(positionWS, reflected, perceptualRoughness) *
           EnvironmentReflectance(surface.specular, surface.roughness, nv);
  result = vec4(color + _EmissionColor.rgb, base.a);
#ifdef LIGHTING_PASS_OUTPUT_NEED_NORMAL
  normalOut = vec4(surface.normalWS * 0.5 + 0.5, 1);
#endif
}
#endif
