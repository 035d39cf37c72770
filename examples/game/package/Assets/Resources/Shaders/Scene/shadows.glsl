// The shadows of the main light and of the spot lights, read from the maps that the shadow passes publish.
// MainLightShadow and AdditionalLightShadow give 1 where the light arrives and 0 where it is shadowed, with the light's
// shadow strength applied; both stages have them. A shader that includes this file uses its declaration of
// _WorldSpaceCameraPos, and may set MAX_VISIBLE_LIGHTS, the length of the pipeline's additional-light arrays, before it.
#ifndef MAX_VISIBLE_LIGHTS
#define MAX_VISIBLE_LIGHTS 32
#endif

uniform vec4 _WorldSpaceCameraPos;

// Compares the depth of a point in texture space with one slice of a map; softly, in four taps around it.
float ShadowCompare(highp sampler2DArrayShadow map, vec3 coord, float slice, bool soft, vec4 offset0, vec4 offset1) {
  // In front of the light's near plane or beyond its far one, nothing was drawn.
  if (coord.z <= 0.0 || coord.z >= 1.0) return 1.0;
  if (!soft) return texture(map, vec4(coord.xy, slice, coord.z));
  return 0.25 * (texture(map, vec4(coord.xy + offset0.xy, slice, coord.z)) +
                 texture(map, vec4(coord.xy + offset0.zw, slice, coord.z)) +
                 texture(map, vec4(coord.xy + offset1.xy, slice, coord.z)) +
                 texture(map, vec4(coord.xy + offset1.zw, slice, coord.z)));
}

bool ShadowIsSoft(vec4 params) {
#ifdef _SHADOWS_SOFT
  return params.y > 0.0;
#else
  return false;
#endif
}

// The first sphere that holds the point; 4, whose matrix shadows nothing, when none does.
int ShadowCascade(vec3 positionWS, vec4 sphere0, vec4 sphere1, vec4 sphere2, vec4 sphere3, vec4 radii) {
  vec3 d0 = positionWS - sphere0.xyz, d1 = positionWS - sphere1.xyz;
  vec3 d2 = positionWS - sphere2.xyz, d3 = positionWS - sphere3.xyz;
  vec4 squared = vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3));
  for (int i = 0; i < 4; ++i) {
    if (squared[i] < radii[i]) return i;
  }
  return 4;
}

#if defined(_MAIN_LIGHT_SHADOWS) || defined(_MAIN_LIGHT_SHADOWS_CASCADE) || defined(_MAIN_LIGHT_STATIC_SHADOWS)
// `params` holds the strength, and the fade over the last tenth of the squared shadow distance.
float ShadowAttenuate(float shadow, vec4 params, vec3 positionWS) {
  vec3 away = positionWS - _WorldSpaceCameraPos.xyz;
  float fade = clamp(dot(away, away) * params.z + params.w, 0.0, 1.0);
  return mix(mix(1.0, shadow, params.x), 1.0, fade);
}
#endif

#if defined(_MAIN_LIGHT_SHADOWS) || defined(_MAIN_LIGHT_SHADOWS_CASCADE)
uniform highp sampler2DArrayShadow _MainLightShadowmapTextureArray;
uniform mat4 _MainLightWorldToShadow[5];
uniform vec4 _MainLightShadowParams, _MainLightShadowOffset0, _MainLightShadowOffset1;
#ifdef _MAIN_LIGHT_SHADOWS_CASCADE
uniform vec4 _CascadeShadowSplitSpheres0, _CascadeShadowSplitSpheres1, _CascadeShadowSplitSpheres2;
uniform vec4 _CascadeShadowSplitSpheres3, _CascadeShadowSplitSphereRadii;
#endif

float DynamicMainLightShadow(vec3 positionWS) {
#ifdef _MAIN_LIGHT_SHADOWS_CASCADE
  int cascade = ShadowCascade(positionWS, _CascadeShadowSplitSpheres0, _CascadeShadowSplitSpheres1,
                              _CascadeShadowSplitSpheres2, _CascadeShadowSplitSpheres3, _CascadeShadowSplitSphereRadii);
#else
  int cascade = 0;
#endif
  vec3 coord = (_MainLightWorldToShadow[cascade] * vec4(positionWS, 1)).xyz;
  float shadow = ShadowCompare(_MainLightShadowmapTextureArray, coord, float(cascade),
                               ShadowIsSoft(_MainLightShadowParams), _MainLightShadowOffset0, _MainLightShadowOffset1);
  return ShadowAttenuate(shadow, _MainLightShadowParams, positionWS);
}
#endif

#ifdef _MAIN_LIGHT_STATIC_SHADOWS
uniform highp sampler2DArrayShadow _MainLightStaticShadowmapTextureArray;
uniform mat4 _StaticMainLightWorldToShadow[5];
uniform vec4 _MainLightStaticShadowParams, _MainLightStaticShadowOffset0, _MainLightStaticShadowOffset1;
uniform vec4 _StaticCascadeShadowSplitSpheres0, _StaticCascadeShadowSplitSpheres1, _StaticCascadeShadowSplitSpheres2;
uniform vec4 _StaticCascadeShadowSplitSpheres3, _StaticCascadeShadowSplitSphereRadii;

// The cached map keeps its spheres also with one cascade.
float StaticMainLightShadow(vec3 positionWS) {
  int cascade = ShadowCascade(positionWS, _StaticCascadeShadowSplitSpheres0, _StaticCascadeShadowSplitSpheres1,
                              _StaticCascadeShadowSplitSpheres2, _StaticCascadeShadowSplitSpheres3,
                              _StaticCascadeShadowSplitSphereRadii);
  vec3 coord = (_StaticMainLightWorldToShadow[cascade] * vec4(positionWS, 1)).xyz;
  float shadow = ShadowCompare(_MainLightStaticShadowmapTextureArray, coord, float(cascade),
                               ShadowIsSoft(_MainLightStaticShadowParams), _MainLightStaticShadowOffset0,
                               _MainLightStaticShadowOffset1);
  return ShadowAttenuate(shadow, _MainLightStaticShadowParams, positionWS);
}
#endif

// With the cached map, the dynamic one holds only what moves: the darker of the two wins.
float MainLightShadow(vec3 positionWS) {
  float shadow = 1.0;
#if defined(_MAIN_LIGHT_SHADOWS) || defined(_MAIN_LIGHT_SHADOWS_CASCADE)
  shadow = DynamicMainLightShadow(positionWS);
#endif
#ifdef _MAIN_LIGHT_STATIC_SHADOWS
  shadow = min(shadow, StaticMainLightShadow(positionWS));
#endif
  return shadow;
}

#ifdef _ADDITIONAL_LIGHT_SHADOWS
uniform highp sampler2DArrayShadow _AdditionalLightsShadowmapTextureArray;
uniform vec4 _AdditionalShadowOffset0, _AdditionalShadowOffset1;
// Entry i serves the light at position i among the additional lights; its parameters are the strength, whether it is
// soft, its slice and, below zero, that it has no shadow.
layout(std140) uniform AdditionalLightShadows {
  mat4 _AdditionalLightsWorldToShadow[MAX_VISIBLE_LIGHTS];
  vec4 _AdditionalShadowParams[MAX_VISIBLE_LIGHTS];
};
#endif

float AdditionalLightShadow(int lightIndex, vec3 positionWS) {
#ifdef _ADDITIONAL_LIGHT_SHADOWS
  if (lightIndex < 0 || lightIndex >= MAX_VISIBLE_LIGHTS) return 1.0;
  vec4 params = _AdditionalShadowParams[lightIndex];
  vec4 coord = _AdditionalLightsWorldToShadow[lightIndex] * vec4(positionWS, 1);
  // Behind a spot light there is nothing to compare.
  if (params.w < 0.0 || coord.w <= 0.0) return 1.0;
  float shadow = ShadowCompare(_AdditionalLightsShadowmapTextureArray, coord.xyz / coord.w, params.z,
                               ShadowIsSoft(params), _AdditionalShadowOffset0, _AdditionalShadowOffset1);
  return mix(1.0, shadow, params.x);
#else
  return 1.0;
#endif
}
