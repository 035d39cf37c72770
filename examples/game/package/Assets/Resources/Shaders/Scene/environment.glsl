// The light that comes from all around: the ambient gradient, and reflections from the probes that hold the point,
// blended by their blend distances in the order given, with the environment's cube for the rest.
#define MAX_REFLECTION_PROBES 32

uniform vec4 morva_AmbientSky, morva_AmbientEquator, morva_AmbientGround;
uniform samplerCube _GlossyEnvironmentCubeMap;
uniform vec4 _GlossyEnvironmentCubeMap_HDR;
uniform vec4 _GlossyEnvironmentColor;  // The mean ambient light, for when the environment has no cube.

uniform ReflectionProbes {
  vec4 kesh_ReflProbes_BoxMax[MAX_REFLECTION_PROBES];  // w: blend distance.
  vec4 kesh_ReflProbes_BoxMin[MAX_REFLECTION_PROBES];
  vec4 kesh_ReflProbes_ProbePosition[MAX_REFLECTION_PROBES];  // w: positive with box projection.
  float kesh_ReflProbes_TextureIndex[MAX_REFLECTION_PROBES];
};
uniform float kesh_ReflProbes_Count;
uniform mediump sampler2DArray kesh_ReflProbes_Atlas;  // A cube folded into each slice as an octahedron.

vec3 AmbientLight(vec3 normalWS) {
  float up = normalWS.y;
  vec3 side = up >= 0.0 ? morva_AmbientSky.rgb : morva_AmbientGround.rgb;
  return mix(morva_AmbientEquator.rgb, side, abs(up));
}

vec3 DecodeHdr(vec4 data, vec4 instructions) {
  float alpha = instructions.w * (data.a - 1.0) + 1.0;
  return instructions.x * pow(alpha, instructions.y) * data.rgb;
}

vec2 OctahedronUV(vec3 direction) {
  vec3 folded = direction / (abs(direction.x) + abs(direction.y) + abs(direction.z));
  vec2 signs = vec2(folded.x >= 0.0 ? 1.0 : -1.0, folded.y >= 0.0 ? 1.0 : -1.0);
  vec2 xy = folded.z >= 0.0 ? folded.xy : (1.0 - abs(folded.yx)) * signs;
  return xy * 0.5 + 0.5;
}

vec3 ProbeDirection(int probe, vec3 positionWS, vec3 reflected) {
  vec4 position = kesh_ReflProbes_ProbePosition[probe];
  if (position.w <= 0.0) return reflected;
  // A ray along a face never leaves through that pair of faces; a division by zero would leave its result open.
  vec3 toward = mix(reflected, vec3(1e-6), lessThan(abs(reflected), vec3(1e-6)));
  vec3 exits = max((kesh_ReflProbes_BoxMax[probe].xyz - positionWS) / toward,
                   (kesh_ReflProbes_BoxMin[probe].xyz - positionWS) / toward);
  return positionWS + reflected * min(min(exits.x, exits.y), exits.z) - position.xyz;
}

vec3 Reflection(vec3 positionWS, vec3 reflected, float perceptualRoughness) {
  float mip = perceptualRoughness * (1.7 - 0.7 * perceptualRoughness) * 6.0;
  vec3 sum = vec3(0);
  float weight = 0.0;
  for (int i = 0; i < min(int(kesh_ReflProbes_Count), MAX_REFLECTION_PROBES) && weight < 1.0; ++i) {
    vec3 inside = min(kesh_ReflProbes_BoxMax[i].xyz - positionWS, positionWS - kesh_ReflProbes_BoxMin[i].xyz);
    float depth = min(min(inside.x, inside.y), inside.z);
    if (depth < 0.0) continue;
    float share = clamp(depth / max(kesh_ReflProbes_BoxMax[i].w, 1e-4), 0.0, 1.0) * (1.0 - weight);
    vec2 uv = OctahedronUV(ProbeDirection(i, positionWS, reflected));
    sum += share * textureLod(kesh_ReflProbes_Atlas, vec3(uv, kesh_ReflProbes_TextureIndex[i]), mip).rgb;
    weight += share;
  }
  bool hasCube = textureSize(_GlossyEnvironmentCubeMap, 0).x > 1;
  vec3 environment = hasCube ? DecodeHdr(textureLod(_GlossyEnvironmentCubeMap, reflected, mip),
                                         _GlossyEnvironmentCubeMap_HDR)
                             : _GlossyEnvironmentColor.rgb;
  return sum + environment * (1.0 - weight);
}

// How much of the surroundings a surface reflects, fitted to the integral over its highlights.
vec3 EnvironmentReflectance(vec3 specular, float roughness, float nv) {
  vec4 r = roughness * vec4(-1, -0.0275, -0.572, 0.022) + vec4(1, 0.0425, 1.04, -0.04);
  float a004 = min(r.x * r.x, exp2(-9.28 * nv)) * r.x + r.y;
  vec2 scaleBias = vec2(-1.04, 1.04) * a004 + r.zw;
  return specular * scaleBias.x + scaleBias.y;
}
