#ifdef FRAGMENT
#if defined(_DEPTH_MSAA_8)
#define SAMPLES 8
#elif defined(_DEPTH_MSAA_4)
#define SAMPLES 4
#elif defined(_DEPTH_MSAA_2)
#define SAMPLES 2
#endif

#ifdef SAMPLES
uniform sampler2DMS _DepthBufferMS;

// The farthest sample: a mean would be the depth of no surface.
void main() {
  ivec2 texel = ivec2(uv * vec2(textureSize(_DepthBufferMS)));
  float depth = 0.0;
  for (int i = 0; i < SAMPLES; ++i) depth = max(depth, texelFetch(_DepthBufferMS, texel, i).r);
  gl_FragDepth = depth;
}
#else
uniform sampler2D _DepthBuffer;

void main() { gl_FragDepth = texture(_DepthBuffer, uv).r; }
#endif
#endif
