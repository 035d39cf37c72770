// The lights as the light environments publish them, a small physically based reflection model, and the three ways of
// finding the additional lights that reach a point: the cluster grid (GPU_PIPELINE), the forward+ bins and tiles, and,
// for a material with _GATHER_BY_LOOP, every light in turn. Directional additional lights come first and reach
// everything, so neither the grid nor the tiles hold them.
// MAX_VISIBLE_LIGHTS, the length of the additional-light arrays, comes with the shadow functions, which come first.
#define MAX_DECALS 32

uniform mat4 morva_MatrixV, morva_MatrixP;
uniform vec4 _MainLightPosition;  // A direction with w 0, else a position with w its range.
uniform vec4 _MainLightColor;
uniform float _MainLightLayerMask;
uniform float morva_RenderingLayer;
uniform vec4 _AdditionalLightsCount;  // All, directional.

uniform AdditionalLights {
  vec4 _AdditionalLightsPosition[MAX_VISIBLE_LIGHTS];
  vec4 _AdditionalLightsColor[MAX_VISIBLE_LIGHTS];
  vec4 _AdditionalLightsAttenuation[MAX_VISIBLE_LIGHTS];
  vec4 _AdditionalLightsDirection[MAX_VISIBLE_LIGHTS];
  float _AdditionalLightsLayerMask[MAX_VISIBLE_LIGHTS];
};

#if defined(_GATHER_BY_LOOP)
#define GATHER_BY_LOOP
#elif defined(GPU_PIPELINE)
#define GATHER_BY_CLUSTER
uniform highp usampler3D _clusterGrid;  // Bits of lights 0 to 95 in xyz, of decals in w.
uniform vec4 Cluster_Z_S;
uniform vec4 Cluster_Res_Params;
#else
#define GATHER_BY_TILE
// Both tables as a mobile device has them: 3072 words each.
uniform KESH_ZBinBuffer { uvec4 kesh_ZBins[768]; };
uniform KESH_TileMaskBuffer { uvec4 kesh_TileMasks[768]; };
uniform vec4 _FPParams0;  // Bin scale and offset.
uniform vec4 _FPParams1;  // Tiles per screen, tiles across, words per tile.
uniform vec4 _FPParams2;  // Bins, tiles, light words, decal words.
#endif

struct Light {
  vec3 direction;  // Towards the light.
  vec3 color;
  float attenuation;
};

// What a point of a surface is made of, and where it is seen from.
struct Surface {
  vec3 positionWS;
  vec3 normalWS;
  vec3 viewWS;  // Towards the eye.
  vec3 diffuse;
  vec3 specular;
  float roughness;
  vec2 screenUV;  // 0 to 1 across the target, from the bottom left.
  float viewDepth;
};

bool LightLayerHit(float lightMask) {
  return (floatBitsToUint(lightMask) & floatBitsToUint(morva_RenderingLayer) & 0xFFu) != 0u;
}

// Falls with the square of the distance, and to nothing over the last fifth of the range.
float DistanceAttenuation(float distanceSquared, vec2 attenuation) {
  float fade = clamp((1.0 - distanceSquared * attenuation.x) * attenuation.y, 0.0, 1.0);
  return fade / max(distanceSquared, 1e-4);
}

Light MainLight(vec3 positionWS) {
  Light light;
  vec3 toLight = _MainLightPosition.w == 0.0 ? _MainLightPosition.xyz : _MainLightPosition.xyz - positionWS;
  float distanceSquared = max(dot(toLight, toLight), 1e-8);
  light.direction = toLight * inversesqrt(distanceSquared);
  light.color = _MainLightColor.rgb;
  light.attenuation = LightLayerHit(_MainLightLayerMask) ? MainLightShadow(positionWS) : 0.0;
  if (_MainLightPosition.w > 0.0) {
    float rangeSquared = _MainLightPosition.w * _MainLightPosition.w;
    light.attenuation *= DistanceAttenuation(distanceSquared, vec2(1.0 / rangeSquared, 1.0 / 0.36));
  }
  return light;
}

Light AdditionalLight(int index, vec3 positionWS) {
  Light light;
  vec4 position = _AdditionalLightsPosition[index];
  vec4 attenuation = _AdditionalLightsAttenuation[index];
  vec3 toLight = position.w == 0.0 ? position.xyz : position.xyz - positionWS;
  float distanceSquared = max(dot(toLight, toLight), 1e-8);
  light.direction = toLight * inversesqrt(distanceSquared);
  light.color = _AdditionalLightsColor[index].rgb;
  float spot = clamp(dot(_AdditionalLightsDirection[index].xyz, light.direction) * attenuation.z + attenuation.w, 0.0, 1.0);
  light.attenuation = DistanceAttenuation(distanceSquared, attenuation.xy) * spot * spot;
  if (!LightLayerHit(_AdditionalLightsLayerMask[index])) light.attenuation = 0.0;
  if (light.attenuation > 0.0) light.attenuation *= AdditionalLightShadow(index, positionWS);
  return light;
}

// Lambert, and a GGX highlight in the shape that suits a phone.
vec3 LightSurface(Surface surface, Light light) {
  float nl = clamp(dot(surface.normalWS, light.direction), 0.0, 1.0);
  vec3 halfway = normalize(light.direction + surface.viewWS);
  float nh = clamp(dot(surface.normalWS, halfway), 0.0, 1.0);
  float lh = clamp(dot(light.direction, halfway), 0.0, 1.0);
  float r2 = surface.roughness * surface.roughness;
  float d = nh * nh * (r2 - 1.0) + 1.00001;
  float highlight = r2 / (d * d * max(0.1, lh * lh) * (4.0 * surface.roughness + 2.0));
  return (surface.diffuse + surface.specular * highlight) * light.color * (light.attenuation * nl);
}

int AdditionalLightCount() { return min(int(_AdditionalLightsCount.x), MAX_VISIBLE_LIGHTS); }

#ifdef GATHER_BY_CLUSTER
uvec4 ClusterCell(Surface surface) {
  ivec2 cell = clamp(ivec2(surface.screenUV * Cluster_Res_Params.xy), ivec2(0), ivec2(Cluster_Res_Params.xy) - 1);
  int slice = clamp(int(Cluster_Z_S.x * log(surface.viewDepth) + Cluster_Z_S.y), 0, 63);
  return texelFetch(_clusterGrid, ivec3(cell, slice), 0);
}
#endif

#ifdef GATHER_BY_TILE
uint TableWord(bool tiles, int index) {
  return tiles ? kesh_TileMasks[index >> 2][index & 3] : kesh_ZBins[index >> 2][index & 3];
}

// The first words of the bin and the tile of this point: its lights, then its decals.
ivec2 BinAndTile(Surface surface) {
  int words = int(_FPParams1.w);
  bool orthographic = morva_MatrixP[3][3] == 1.0;
  float depth = orthographic ? surface.viewDepth : log2(surface.viewDepth);
  // With no item to find there may be no bins or tiles at all, and the words per tile are 0.
  int bin = max(min(int(_FPParams0.y + depth * _FPParams0.x), int(_FPParams2.x) - 1), 0);
  int across = int(_FPParams1.z);
  ivec2 tiles = ivec2(across, int(_FPParams2.y) / max(across, 1));
  ivec2 tile = max(min(ivec2(surface.screenUV * _FPParams1.xy), tiles - 1), ivec2(0));
  return ivec2(bin, tile.y * tiles.x + tile.x) * words;
}

// The items of one word, both in the point's bin and in its tile.
uint TiledItems(ivec2 binAndTile, int word) {
  return TableWord(false, binAndTile.x + word) & TableWord(true, binAndTile.y + word);
}
#endif

vec3 AdditionalLighting(Surface surface) {
  vec3 sum = vec3(0);
#ifdef _ADDITIONAL_LIGHTS
  int count = AdditionalLightCount();
#ifdef GATHER_BY_LOOP
  for (int i = 0; i < count; ++i) sum += LightSurface(surface, AdditionalLight(i, surface.positionWS));
#else
  int directional = min(int(_AdditionalLightsCount.y), count);
  for (int i = 0; i < directional; ++i) sum += LightSurface(surface, AdditionalLight(i, surface.positionWS));
#ifdef GATHER_BY_CLUSTER
  uvec4 cell = ClusterCell(surface);
  for (int word = 0; word < 3; ++word) {
    for (uint bits = cell[word]; bits != 0u; bits &= bits - 1u) {
      int i = word * 32 + findLSB(bits);
      if (i < count) sum += LightSurface(surface, AdditionalLight(i, surface.positionWS));
    }
  }
#else
  ivec2 binAndTile = BinAndTile(surface);
  for (int word = 0; word < int(_FPParams2.z); ++word) {
    for (uint bits = TiledItems(binAndTile, word); bits != 0u; bits &= bits - 1u) {
      int i = directional + word * 32 + findLSB(bits);
      if (i < count) sum += LightSurface(surface, AdditionalLight(i, surface.positionWS));
    }
  }
#endif
#endif
#endif
  return sum;
}
