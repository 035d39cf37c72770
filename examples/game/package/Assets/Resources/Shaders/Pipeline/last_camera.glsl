#ifdef FRAGMENT
uniform sampler2D _LastCameraColorBuffer;
out vec4 result;

void main() { result = texture(_LastCameraColorBuffer, uv); }
#endif
