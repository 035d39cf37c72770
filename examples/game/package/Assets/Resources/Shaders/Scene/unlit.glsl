// A surface that shows its colour as it is, over what lies behind it.
#ifdef VERTEX
uniform mat4 morva_MatrixVP, morva_ObjectToWorld;
layout(location = 0) in vec3 position;
layout(location = 2) in vec2 texCoord;
out vec2 uv;

void main() {
  uv = texCoord;
  gl_Position = morva_MatrixVP * morva_ObjectToWorld * vec4(position, 1);
}
#else
uniform vec4 _BaseColor;
uniform sampler2D _BaseMap;
in vec2 uv;
out vec4 result;

void main() { result = texture(_BaseMap, uv) * _BaseColor; }
#endif
