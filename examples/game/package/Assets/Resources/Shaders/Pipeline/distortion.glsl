#ifdef FRAGMENT
uniform sampler2D _SourceTex;
uniform sampler2D _DistortionTex;  // Offsets, as a share of the screen.
out vec4 result;

void main() { result = texture(_SourceTex, uv + texture(_DistortionTex, uv).xy); }
#endif
