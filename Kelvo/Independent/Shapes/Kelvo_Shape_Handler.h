#pragma once
// The shape registry: the level's shapes by name hash, each held by value in its tree node, so that a
// shape's address is fixed until the node is freed. The first shape of a hash stays; later ones are
// dropped. Lookups also search the tree's parent trees.
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape.h"

class Kelvo_BE_Cursor;
class Kelvo_Bounding_Box;

class Kelvo_Shape_Handler
{
public:
	// A new shape of the hash read from the cursor's data and entered. Null, reading nothing, when the
	// hash is registered or the tree is being walked; null with the cursor failed, entering nothing,
	// when the data is refused.
	Kelvo_Shape* NewShape(u32 uHash, Kelvo_BE_Cursor& rxStream);
	// Sets a registered shape's flags and, with a box, gives it a collision box or changes the one it
	// has in place. Nothing for a hash that is not registered.
	void SetShapeData(u32 uHash, u32 uFlags, const Kelvo_Bounding_Box* pxBB);
	Kelvo_Shape* GetShape(u32 uHash) const { return m_xShapeTree.GetDataByHash(uHash, true); }

	Kelvo_TemplateHashTree<Kelvo_Shape> m_xShapeTree;
};
