// Bins the spot and point lights and the decals into the cells of the view: 32 across, 16 down and 64 slices of depth,
// which grow as ln(depth) from the near plane to the end of the grid, the last reaching the far plane. A cell holds
// the bits of lights 0 to 95 in x, y and z, and of decals in w. Directional lights reach every cell and stay out.
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;
layout(rgba32ui, binding = 0) uniform writeonly highp uimage3D _clusterGrid;

#ifdef CLEAR
void main() { imageStore(_clusterGrid, ivec3(gl_GlobalInvocationID), uvec4(0)); }
#else
uniform mat4 _invP, _V;
uniform vec4 Cluster_Z_Info;  // Near, far, start and end of the grid.
uniform vec4 _AdditionalLightsCount;
uniform int _DecalProjectorCount;
uniform ClusterLights { vec4 _AdditionalLightsPosition[32]; };  // w: the range, or 0 for a direction.
uniform ClusterDecals { vec4 _DecalBoundingSpheres[32]; };

// The point at a view depth on the line through a point of the screen.
vec3 ViewPoint(vec2 ndc, float depth) {
  vec4 near = _invP * vec4(ndc, -1, 1);
  vec4 far = _invP * vec4(ndc, 1, 1);
  near /= near.w;
  far /= far.w;
  return mix(near.xyz, far.xyz, (depth + near.z) / (near.z - far.z));
}

// A grid that ends at the near plane or before has all its depth in the first slice, as the shaders find it there.
float SliceStart(int slice) {
  float near = Cluster_Z_Info.x;
  float end = Cluster_Z_Info.w;
  if (slice == 0) return near;
  if (slice == 64 || !(end > near)) return Cluster_Z_Info.y;
  return near * pow(end / near, float(slice) / 64.0);
}

bool Touches(vec3 low, vec3 high, vec4 sphereWS) {
  vec3 centre = (_V * vec4(sphereWS.xyz, 1)).xyz;
  vec3 outside = max(max(low - centre, centre - high), 0.0);
  return dot(outside, outside) <= sphereWS.w * sphereWS.w;
}

void main() {
  ivec3 cell = ivec3(gl_GlobalInvocationID);
  vec2 cells = vec2(gl_NumWorkGroups.xy * gl_WorkGroupSize.xy);
  // A little wider than the cell, so that the slices the shaders compute, rounded otherwise, still hold their lights.
  float depths[2] = float[2](SliceStart(cell.z) * 0.999, SliceStart(cell.z + 1) * 1.001);
  vec3 low = vec3(3.4e38);
  vec3 high = vec3(-3.4e38);
  for (int corner = 0; corner < 8; ++corner) {
    vec2 ndc = (vec2(cell.xy) + vec2(corner & 1, corner >> 1 & 1)) / cells * 2.0 - 1.0;
    vec3 point = ViewPoint(ndc, depths[corner >> 2]);
    low = min(low, point);
    high = max(high, point);
  }

  uvec4 bits = uvec4(0);
  for (int i = 0; i < min(int(_AdditionalLightsCount.x), 32); ++i) {
    vec4 light = _AdditionalLightsPosition[i];
    if (light.w > 0.0 && Touches(low, high, light)) bits[i >> 5] |= 1u << (i & 31);
  }
  for (int i = 0; i < min(_DecalProjectorCount, 32); ++i) {
    if (Touches(low, high, _DecalBoundingSpheres[i])) bits.w |= 1u << i;
  }
  imageStore(_clusterGrid, cell, bits);
}
#endif
