// Decals as the light environments publish them: boxes from -0.5 to 0.5 in their own space, projected along their y
// axis onto what lies inside. They colour the albedo of what they cover.
#ifdef CLUSTER_DECAL
uniform Decals {
  mat4 _DecalWorldToDecals[MAX_DECALS];
  vec4 _DecalUVTillingOffsets[MAX_DECALS];
  vec4 _DecalParams[MAX_DECALS];  // Layer bits, material slot, fade.
  vec4 _DecalBaseColors[MAX_DECALS];
  float _DecalAlbedoIndexes[MAX_DECALS];
  float _DecalAffectFlags[MAX_DECALS];
};
uniform int _DecalProjectorCount;
uniform mediump sampler2DArray _DecalAtlas;
#endif

// Only fragments take decals: they need the derivatives across the screen.
#if defined(FRAGMENT) && defined(CLUSTER_DECAL)

// `ddx` and `ddy` are how positionWS changes across the screen: a decal is applied under conditions that differ from
// pixel to pixel, where the map's own derivatives are undefined.
void ApplyDecal(int decal, vec3 positionWS, vec3 ddx, vec3 ddy, inout vec3 albedo) {
  mat4 worldToDecal = _DecalWorldToDecals[decal];
  vec3 local = (worldToDecal * vec4(positionWS, 1)).xyz;
  vec4 params = _DecalParams[decal];
  uint layers = floatBitsToUint(params.x) << 8;
  if (any(greaterThan(abs(local), vec3(0.5))) || (layers & floatBitsToUint(morva_RenderingLayer)) == 0u) return;
  int slot = int(params.y);
  if ((uint(_DecalAffectFlags[slot]) & 1u) == 0u) return;
  vec4 tiling = _DecalUVTillingOffsets[decal];
  vec4 color = _DecalBaseColors[slot];
  float slice = _DecalAlbedoIndexes[slot];
  if (slice >= 0.0) {
    vec2 uv = (local.xz + 0.5) * tiling.xy + tiling.zw;
    vec2 uvX = (mat3(worldToDecal) * ddx).xz * tiling.xy, uvY = (mat3(worldToDecal) * ddy).xz * tiling.xy;
    color *= textureGrad(_DecalAtlas, vec3(uv, slice), uvX, uvY);
  }
  albedo = mix(albedo, color.rgb, clamp(color.a * params.z, 0.0, 1.0));
}
#endif

#ifdef FRAGMENT
void ApplyDecals(Surface surface, inout vec3 albedo) {
#ifdef CLUSTER_DECAL
  int count = min(_DecalProjectorCount, MAX_DECALS);
  vec3 ddx = dFdx(surface.positionWS), ddy = dFdy(surface.positionWS);
#if defined(GATHER_BY_LOOP)
  for (int i = 0; i < count; ++i) ApplyDecal(i, surface.positionWS, ddx, ddy, albedo);
#elif defined(GATHER_BY_CLUSTER)
  for (uint bits = ClusterCell(surface).w; bits != 0u; bits &= bits - 1u) {
    int i = findLSB(bits);
    if (i < count) ApplyDecal(i, surface.positionWS, ddx, ddy, albedo);
  }
#else
  ivec2 binAndTile = BinAndTile(surface);
  int lightWords = int(_FPParams2.z);
  for (int word = 0; word < int(_FPParams2.w); ++word) {
    for (uint bits = TiledItems(binAndTile, lightWords + word); bits != 0u; bits &= bits - 1u) {
      int i = word * 32 + findLSB(bits);
      if (i < count) ApplyDecal(i, surface.positionWS, ddx, ddy, albedo);
    }
  }
#endif
#endif
}
#endif
