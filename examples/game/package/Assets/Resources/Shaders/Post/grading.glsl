#ifdef FRAGMENT
uniform vec4 _Lut_Params, _ColorBalance, _ColorFilter, _HueSatCon, _Lift, _Gamma, _Gain;
uniform vec4 _ChannelMixerRed, _ChannelMixerGreen, _ChannelMixerBlue;
uniform vec4 _Shadows, _Midtones, _Highlights, _ShaHiLimits, _SplitShadows, _SplitHighlights;
uniform sampler2D _CurveMaster, _CurveRed, _CurveGreen, _CurveBlue;
uniform sampler2D _CurveHueVsHue, _CurveHueVsSat, _CurveSatVsSat, _CurveLumVsSat;
out vec4 result;

const mat3 kToCones = mat3(0.3905, 0.0709, 0.0231, 0.5499, 0.9631, 0.1280, 0.0089, 0.0014, 0.9362);

float Curve(sampler2D curve, float time) {
  float size = float(textureSize(curve, 0).x);
  return texture(curve, vec2((time * (size - 1.0) + 0.5) / size, 0.5)).r;
}

vec3 SoftLight(vec3 c, vec3 tint) { return c + (2.0 * tint - 1.0) * c * max(1.0 - c, 0.0); }

vec3 Tone(vec3 c) {
  float light = clamp(Luminance(c) + _SplitShadows.w, 0.0, 1.0);
  c = SoftLight(c, mix(_SplitShadows.rgb, _SplitHighlights.rgb, light));
  c = max(c * mat3(_ChannelMixerRed.rgb, _ChannelMixerGreen.rgb, _ChannelMixerBlue.rgb), 0.0);
  float low = 1.0 - smoothstep(_ShaHiLimits.x, _ShaHiLimits.y, Luminance(c));
  float high = smoothstep(_ShaHiLimits.z, _ShaHiLimits.w, Luminance(c));
  c *= _Shadows.rgb * low + _Midtones.rgb * (1.0 - low - high) + _Highlights.rgb * high;
  return pow(max(c * _Gain.rgb + _Lift.rgb, 1e-9), _Gamma.rgb);
}

// Hue is the angle about the grey axis, from red.
vec3 HueAndSaturation(vec3 c) {
  const vec3 grey = vec3(inversesqrt(3.0));
  float hue = fract(atan(sqrt(3.0) * (c.g - c.b), 2.0 * c.r - c.g - c.b + 1e-6) / radians(360.0));
  float saturation = 1.0 - min(c.r, min(c.g, c.b)) / max(c.r, max(c.g, c.b));
  float gain = 8.0 * Curve(_CurveHueVsSat, hue) * Curve(_CurveSatVsSat, saturation) * Curve(_CurveLumVsSat, Luminance(c));
  float turn = radians(360.0) * (_HueSatCon.x + Curve(_CurveHueVsHue, hue) - 0.5);
  c = mix(grey * dot(grey, c), c, cos(turn)) + cross(grey, c) * sin(turn);
  return max(mix(vec3(Luminance(c)), c, _HueSatCon.y * gain), 0.0);
}

void main() {
  vec2 texel = floor(gl_FragCoord.xy);
  vec3 c = FromTable(vec3(mod(texel.x, _Lut_Params.x), texel.y, floor(texel.x / _Lut_Params.x)) / (_Lut_Params.x - 1.0));
  c = inverse(kToCones) * (_ColorBalance.rgb * (kToCones * c));
  c = 0.18 * pow(max(c / 0.18, 1e-9), vec3(_HueSatCon.z)) * _ColorFilter.rgb;
  c = HueAndSaturation(Tone(c));
#if defined(_TONEMAP_ACES)
  c = c * (2.51 * c + 0.03) / (c * (2.43 * c + 0.59) + 0.14);
#elif defined(_TONEMAP_NEUTRAL)
  c *= inversesqrt(1.0 + c * c);
#endif
  c = ToSrgb(min(c, 1.0));
  result = vec4(Curve(_CurveRed, Curve(_CurveMaster, c.r)), Curve(_CurveGreen, Curve(_CurveMaster, c.g)),
                Curve(_CurveBlue, Curve(_CurveMaster, c.b)), 1);
}
#endif
