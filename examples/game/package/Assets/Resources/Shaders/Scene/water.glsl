// A water surface moved by the published waves and coloured from the water's table. With OCEAN, the mesh is a grid
// whose uv the ocean pass casts onto the water plane, so that it covers the water in view.
#ifdef VERTEX
uniform mat4 morva_MatrixVP, morva_ObjectToWorld;
layout(location = 0) in vec3 position;
layout(location = 2) in vec2 texCoord;
out vec3 world;
out vec3 normal;
out float waveHeight;

#ifdef OCEAN
uniform mat4 _Interpolation;  // Its rows are the grid's corners on the plane, not yet divided by w.
uniform float _GridEdgeBorder;

vec3 OnPlane(vec2 grid) {
  mat4 corners = transpose(_Interpolation);
  vec4 place = mix(mix(corners[0], corners[1], grid.x), mix(corners[3], corners[2], grid.x), grid.y);
  return place.xyz / place.w;
}

// The rim reaches further, so that the waves' sideways motion never pulls it into view.
vec3 Base() {
  vec3 base = OnPlane(texCoord);
  bool rim = any(equal(texCoord, vec2(0))) || any(equal(texCoord, vec2(1)));
  vec2 outwards = base.xz - OnPlane(vec2(0.5)).xz;
  if (rim && dot(outwards, outwards) > 0.0) base.xz += normalize(outwards) * _GridEdgeBorder;
  return base;
}
#else
vec3 Base() { return (morva_ObjectToWorld * vec4(position, 1)).xyz; }
#endif

void main() {
  vec3 base = Base();
  WaveSurface waves = GerstnerWaves(base.xz);
  world = base + waves.offset;
  normal = waves.normal;
  waveHeight = waves.offset.y;
  gl_Position = morva_MatrixVP * vec4(world, 1);
}
#else
uniform sampler2D _DiffuseByFresnelTex;  // Row 0: colour by fresnel; row 1: scattering by height.
uniform float _MaxWaveHeight;
uniform vec4 morva_AmbientSky;
in vec3 world;
in vec3 normal;
in float waveHeight;
out vec4 result;

void main() {
  vec3 n = normalize(normal);
  vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - world);
  Light sun = MainLight(world);
  vec3 sunColor = sun.color * sun.attenuation;
  float fresnel = 1.0 - abs(dot(n, toEye));
  float crest = clamp(0.5 + 0.5 * waveHeight / max(_MaxWaveHeight, 1e-4), 0.0, 1.0);
  vec3 body = texture(_DiffuseByFresnelTex, vec2(fresnel, 0.25)).rgb;
  body += texture(_DiffuseByFresnelTex, vec2(crest, 0.75)).rgb;
  float glint = pow(max(dot(reflect(-sun.direction, n), toEye), 0.0), 64.0);
  result = vec4(body * (morva_AmbientSky.rgb + sunColor * max(dot(n, sun.direction), 0.0)) + sunColor * glint, 1);
}
#endif
