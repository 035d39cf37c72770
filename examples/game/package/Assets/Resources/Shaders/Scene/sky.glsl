// The sky behind everything: a gradient from the ground through the horizon to the zenith, and the disc of the main
// light when that is a direction.
#ifdef VERTEX
out vec2 ndc;

void main() {
  ndc = 4.0 * vec2(gl_VertexID == 2, gl_VertexID == 1) - 1.0;
  gl_Position = vec4(ndc, 1, 1);
}
#else
uniform mat4 morva_SkyInvVP;
uniform vec4 _SkyColor, _HorizonColor, _GroundColor;
uniform float _SunSize;  // The cosine of the disc's radius is 1 minus this.
uniform vec4 _MainLightPosition, _MainLightColor;
in vec2 ndc;
out vec4 result;

void main() {
  vec4 far = morva_SkyInvVP * vec4(ndc, 1, 1);
  vec3 direction = normalize(far.xyz / far.w);
  vec3 side = direction.y >= 0.0 ? _SkyColor.rgb : _GroundColor.rgb;
  vec3 color = mix(_HorizonColor.rgb, side, sqrt(abs(direction.y)));
  if (_MainLightPosition.w == 0.0) {
    float toSun = dot(direction, normalize(_MainLightPosition.xyz));
    color += _MainLightColor.rgb * smoothstep(1.0 - _SunSize, 1.0 - 0.5 * _SunSize, toSun);
  }
  result = vec4(color, 1);
}
#endif
