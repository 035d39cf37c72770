// Until the shadow maps are sampled, every point is lit.
float MainLightShadow(vec3 positionWS) { return 1.0; }
float AdditionalLightShadow(int lightIndex, vec3 positionWS) { return 1.0; }
