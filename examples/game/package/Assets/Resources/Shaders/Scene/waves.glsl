// The waves that the water component hands its renderer, summed as its height job sums them, so that what floats on
// the water rests where the water is drawn.
uniform vec4 _WaveData[8];  // (amplitude, heading in degrees, wavelength, radial) of each wave, then (origin, peak, 0).
uniform int _WaveCount;
uniform float _WaveSpeed;
uniform vec4 _Time;

struct WaveSurface {
  vec3 offset;  // Sideways as well as up.
  vec3 normal;
};

WaveSurface GerstnerWaves(vec2 at) {
  float time = _Time.y * _WaveSpeed;
  float count = float(_WaveCount);
  WaveSurface sum = WaveSurface(vec3(0), vec3(0));
  for (int i = 0; i < _WaveCount; ++i) {
    vec4 wave = _WaveData[i];
    vec2 origin = _WaveData[_WaveCount + i].xy;
    float height = wave.x;
    float angle = wave.y * 0.0174533;
    vec2 heading = (1.0 - wave.w) * vec2(sin(angle), cos(angle)) + wave.w * (at - origin);
    if (height == 0.0 || wave.z <= 0.0 || dot(heading, heading) == 0.0) continue;

    vec2 d = normalize(heading);
    float k = 6.28318 / wave.z;
    float phase = k * dot(d, at - wave.w * origin) - sqrt(9.8 * k) * time;
    float q = _WaveData[_WaveCount + i].z / (k * height * count);
    vec2 swing = d * cos(phase);
    float rise = sin(phase);
    sum.offset += height * vec3(q * swing.x, rise / count, q * swing.y);
    sum.normal += height / count * vec3(-k * height * swing.x, 1.0 - k * height * q * rise, -k * height * swing.y);
  }
  sum.normal = dot(sum.normal, sum.normal) > 0.0 ? normalize(sum.normal) : vec3(0, 1, 0);
  return sum;
}
