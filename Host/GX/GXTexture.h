#pragma once
// Textures. Texture objects, formats and the texture cache come with texturing; what exists is the
// cache invalidation the engine issues after it rewrites texture memory (nothing is cached yet).
void GXInvalidateTexAll();
