#pragma once
// The platform half of the texture registry: binding a registered texture (and its alpha map) to the
// graphics processor's texture maps. Least form: no texture is loaded yet, so a bind loads no map.
class Kelvo_GX_Texture_Management
{
public:
	// Binds texture iIndex to map iMap and, where it has an alpha map, that map to map iMap + 1;
	// Kelvo_GX::s_cTexturesLoaded receives the number of maps bound (0, 1 or 2).
	static void SetTextureIndex(int iMap, int iIndex);
};
