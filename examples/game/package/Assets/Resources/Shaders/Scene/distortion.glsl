// Bends what lies behind by the slope of the surface as the camera sees it: offsets, as a share of the screen, that
// add up where several such objects overlap.
#ifdef VERTEX
uniform mat4 morva_MatrixV, morva_MatrixVP, morva_ObjectToWorld;
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normalIn;
out vec2 slope;

void main() {
  slope = (mat3(morva_MatrixV) * normalize(transpose(inverse(mat3(morva_ObjectToWorld))) * normalIn)).xy;
  gl_Position = morva_MatrixVP * morva_ObjectToWorld * vec4(position, 1);
}
#else
uniform float _DistortionStrength;
in vec2 slope;
out vec4 result;

void main() { result = vec4(slope * _DistortionStrength, 0, 0); }
#endif
