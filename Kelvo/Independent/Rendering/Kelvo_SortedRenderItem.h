#pragma once
// The items of the sorted render queue: a node of the search tree by sort key (two children), and
// the two kinds that are queued, a shape instance and an animated model. The console keeps them in a
// 16 KB buffer at 24 and 92 bytes; those sizes are what the queue counts against the buffer here too,
// so that it overflows where the console's does.
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"

class Kelvo_Animation;
class Kelvo_Shape_Instance;

enum Kelvo_SortedRenderItem_Type
{
	KELVO_SORTEDRENDERITEM_TYPE_SHAPE = 0,
	KELVO_SORTEDRENDERITEM_TYPE_ANIMATION_SMOOTH_SKIN = 1,
	KELVO_SORTEDRENDERITEM_TYPE_ANIMATION_HIERARCHICAL = 2,
	KELVO_SORTEDRENDERITEM_TYPE_GLASS = 3,
	KELVO_SORTEDRENDERITEM_TYPE_TOOLSMESH = 4,
	KELVO_SORTEDRENDERITEM_TYPE_TOOLSCUBOID = 5,
	KELVO_SORTEDRENDERITEM_NUM_TYPES = 6,
};

class Kelvo_SortedRenderItem
{
public:
	// Sort key: bits 0-15 the texture index + 1 (0 none), bits 16-30 the sort bias (the item's type on
	// this platform), bit 31 translucent.
	static constexpr u32 kuKeyTranslucent = 0x80000000u;
	static constexpr u32 kuKeyBiasShift = 16;

	Kelvo_SortedRenderItem_Type m_eType;
	u32 m_uSortKey;
	Kelvo_SortedRenderItem* m_pxLower = nullptr;
	Kelvo_SortedRenderItem* m_pxHigher = nullptr;

	Kelvo_SortedRenderItem(Kelvo_SortedRenderItem_Type eType, u32 uSortKey) : m_eType(eType), m_uSortKey(uSortKey) {}

	bool IsTranslucent() const { return (m_uSortKey & kuKeyTranslucent) != 0; }
	// Hangs the item of queue position uPosition in the tree: a larger key goes higher, a smaller one
	// lower; on an equal key the n-th equal node met sends it higher when bit n of its position is set,
	// so that equal keys spread over both sides.
	void InsertInto(Kelvo_SortedRenderItem*& rpxRoot, u32 uPosition);
	// The lower subtree, the item, the higher subtree.
	void RenderRecursive();
	void Render();
	// The sort bias of an item type (the type itself on this platform).
	static u32 Platform_GetSortBias(Kelvo_SortedRenderItem_Type eType) { return u32(eType); }
};

class Kelvo_SortedRenderItem_Shape : public Kelvo_SortedRenderItem
{
public:
	static constexpr u32 kuStorageSize = 24;

	Kelvo_Shape_Instance* m_pxSI;
	u32 m_uCamVisFlags;

	Kelvo_SortedRenderItem_Shape(u32 uSortKey, Kelvo_Shape_Instance* pxSI, u32 uCamVisFlags)
		: Kelvo_SortedRenderItem(KELVO_SORTEDRENDERITEM_TYPE_SHAPE, uSortKey), m_pxSI(pxSI), m_uCamVisFlags(uCamVisFlags)
	{
	}
};

class Kelvo_SortedRenderItem_Animation : public Kelvo_SortedRenderItem
{
public:
	static constexpr u32 kuStorageSize = 92;

	Kelvo_Animation* m_pxAnimation;
	Kelvo_Vector_3 m_xPosition;
	Kelvo_Matrix_3x3 m_xOrient;
	u32 m_uCamVisFlags;
	u32 m_uRenderFlags;
	Kelvo_Vector_3 m_xBSCentre;
	f32 m_fBSRadius;

	Kelvo_SortedRenderItem_Animation(Kelvo_SortedRenderItem_Type eType, u32 uSortKey)
		: Kelvo_SortedRenderItem(eType, uSortKey)
	{
	}
	// Draws the model again as queued, made the hierarchy system's current model first.
	void Render();
};
