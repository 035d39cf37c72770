// Has the first COUNT attachments as outputs, of which each pass writes some.
#ifdef FRAGMENT
#if COUNT > 0
uniform vec4 _RenderGraph_ClearColor0, _RenderGraph_ClearColor1, _RenderGraph_ClearColor2, _RenderGraph_ClearColor3,
    _RenderGraph_ClearColor4, _RenderGraph_ClearColor5, _RenderGraph_ClearColor6, _RenderGraph_ClearColor7;
layout(location = 0) out vec4 results[COUNT];
#endif

void main() {
#if COUNT > 0
  results[0] = _RenderGraph_ClearColor0;
#endif
#if COUNT > 1
  results[1] = _RenderGraph_ClearColor1;
#endif
#if COUNT > 2
  results[2] = _RenderGraph_ClearColor2;
#endif
#if COUNT > 3
  results[3] = _RenderGraph_ClearColor3;
#endif
#if COUNT > 4
  results[4] = _RenderGraph_ClearColor4;
#endif
#if COUNT > 5
  results[5] = _RenderGraph_ClearColor5;
#endif
#if COUNT > 6
  results[6] = _RenderGraph_ClearColor6;
#endif
#if COUNT > 7
  results[7] = _RenderGraph_ClearColor7;
#endif
}
#endif
