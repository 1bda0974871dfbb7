#pragma once
// Which collision object gives a thing its physics extents: asked with an extents type (a small
// number the game gives kinds of actor), a shape name hash and an entity GUID, it answers a shared
// collision object that the caller must not free, and never none. The game's handler, installed at
// its start-up, is asked first and any answer it gives is used; then the shape's own collision data,
// then the entity's skin, else a default box 0.6 wide and deep and 1.8 tall rising from the origin
// (up is -Y).
class Kelvo_Collision_Box;
class Kelvo_Collision_Object;

class Kelvo_Dynamic_Extents
{
public:
	typedef const Kelvo_Collision_Object* (*ExtentsHandler)(int iType, unsigned int uShapeHash, unsigned int uGuid);

	static void SetExtentsHandler(ExtentsHandler pfnHandler) { s_pfnProjectHandler = pfnHandler; }
	static const Kelvo_Collision_Object* GetCollisionObject(int iType, unsigned int uShapeHash, unsigned int uGuid);

	// A shape's collision object: its dynamics mesh, else its dynamics box when its flag bit 0 asks
	// for it, else its line-of-sight mesh; none for an unknown hash or a shape with none of them.
	static const Kelvo_Collision_Object* GetShapeCollisionObject(unsigned int uShapeHash);
	// The collision object of a skin by its name hash; none for 0, an unknown skin or one without.
	static const Kelvo_Collision_Object* GetSkinCollisionObject(unsigned int uSkinID);
	static const Kelvo_Collision_Box& GetDefaultBox();

	static ExtentsHandler s_pfnProjectHandler;
};
