// What an object does to the water around it, in the encoding of the water effects texture: foam in red, and the
// sideways push on the surface's normal in green and blue about one half. Alpha, the height, is left at its rest.
#ifdef VERTEX
uniform mat4 morva_MatrixVP, morva_ObjectToWorld;
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normalIn;
out vec3 normal;

void main() {
  normal = transpose(inverse(mat3(morva_ObjectToWorld))) * normalIn;
  gl_Position = morva_MatrixVP * morva_ObjectToWorld * vec4(position, 1);
}
#else
uniform float _Foam;
uniform float _Push;
in vec3 normal;
out vec4 result;

void main() { result = vec4(_Foam, 0.5 + 0.5 * _Push * normalize(normal).xz, 0.5); }
#endif
