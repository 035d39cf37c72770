#ifdef VERTEX
uniform mat4 morva_MatrixVP, morva_ObjectToWorld;
layout(location = 0) in vec3 position;

void main() { gl_Position = morva_MatrixVP * morva_ObjectToWorld * vec4(position, 1); }
#else
void main() {}
#endif
