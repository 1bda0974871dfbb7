/*
 * Builds queue items in a static buffer, hangs them in a binary tree by sort key and draws them by
 * walking it in order. AddShape and AddAnimation work out a key, take room through Allocate,
 * construct the item in place and append its pointer; End builds the tree and draws. Items keep
 * bare pointers to the instance or animation, which must stay alive until End.
 */
#include "Kelvo/Independent/Rendering/Kelvo_SortedRender.h"

#include <new>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"

bool Kelvo_SortedRender::m_bActive = false;
u32 Kelvo_SortedRender::s_uStorageUsed = 0;
Kelvo_SortedRenderItem* Kelvo_SortedRender::s_apxRenderQueue[kuMaxQueueSize];
int Kelvo_SortedRender::s_iQueueSize = 0;

namespace
{
// The host's items are larger than the console's: the buffer holds the queue's worth of the largest.
constexpr size_t kuHostItemSize = sizeof(Kelvo_SortedRenderItem_Animation) > sizeof(Kelvo_SortedRenderItem_Shape)
									  ? sizeof(Kelvo_SortedRenderItem_Animation)
									  : sizeof(Kelvo_SortedRenderItem_Shape);
// Slots are rounded up to 16 bytes to keep the items aligned, and 300 of the largest fit, so the
// queue limit alone keeps writes inside the buffer.
alignas(16) u8 s_acRenderItemStorage[Kelvo_SortedRender::kuMaxQueueSize * ((kuHostItemSize + 15) & ~size_t(15))];
size_t s_uHostStorageUsed = 0;

u32 SortKey(Kelvo_SortedRenderItem_Type eType, int iTexture, bool bTranslucent)
{
	// A translucent smooth skin (type 1) with texture 5 gives 0x80010006. The texture index + 1
	// must stay below 65536, or it would run into the bias bits.
	return u32(iTexture + 1) | (Kelvo_SortedRenderItem::Platform_GetSortBias(eType) << Kelvo_SortedRenderItem::kuKeyBiasShift) |
		   (bTranslucent ? Kelvo_SortedRenderItem::kuKeyTranslucent : 0u);
}
} // namespace

void Kelvo_SortedRender::Empty()
{
	s_iQueueSize = 0;
	s_uStorageUsed = 0;
	s_uHostStorageUsed = 0;
}

void Kelvo_SortedRender::Start()
{
	m_bActive = true;
	Empty();
}

template <class Item> Item* Kelvo_SortedRender::Allocate(u32 uBytes)
{
	// The console sizes decide: 178 animations take 16,376 bytes, so a 179th forces a draw, while
	// shapes alone reach the limit of 300 first, at 7,200 bytes.
	if (s_uStorageUsed + uBytes > kuStorageBytes || s_iQueueSize >= int(kuMaxQueueSize))
	{
		End();
		// End has turned queueing off and left the counts as they were; without these two steps
		// later items would be dropped or the old ones drawn again.
		m_bActive = true;
		Empty();
	}
	void* pvItem = s_acRenderItemStorage + s_uHostStorageUsed;
	s_uHostStorageUsed += (sizeof(Item) + 15) & ~size_t(15);
	s_uStorageUsed += uBytes;
	return static_cast<Item*>(pvItem);
}

void Kelvo_SortedRender::AddShape(Kelvo_Shape_Instance* pxSI, unsigned int uCamVisFlags)
{
	if (!m_bActive)
		return;
	const Kelvo_Shape* pxShape = pxSI->m_pxTheShape;
	// An instance without a shape counts as translucent and untextured, which gives key
	// 0x80000000.
	const bool bTranslucent = !(pxSI->m_fAlpha == 1.0f && pxShape && pxShape->Platform_IsOpaque());
	const int iTexture = pxShape ? Kelvo_Material_System::GetTextureID(pxShape->Platform_GetMaterialIdx(), 0) : -1;
	Kelvo_SortedRenderItem_Shape* pxItem = Allocate<Kelvo_SortedRenderItem_Shape>(Kelvo_SortedRenderItem_Shape::kuStorageSize);
	new (pxItem) Kelvo_SortedRenderItem_Shape(SortKey(KELVO_SORTEDRENDERITEM_TYPE_SHAPE, iTexture, bTranslucent), pxSI,
											  uCamVisFlags);
	// Allocate may have emptied the queue, so its size is read only now.
	s_apxRenderQueue[s_iQueueSize++] = pxItem;
}

void Kelvo_SortedRender::AddAnimation(Kelvo_Animation* pxAnim, const Kelvo_Vector_3& xPos, const Kelvo_Matrix_3x3& xOrient,
									  unsigned int uCamVisFlags, unsigned int uRenderFlags, const Kelvo_Vector_3& xBSCentre,
									  f32 fBSRadius)
{
	if (!m_bActive)
		return;
	const Kelvo_Hierarchy_Skin* pxSkin = pxAnim->Skin;
	// Without a skin the alpha alone decides; at exactly 1.0 the key is then 0x00020000.
	const bool bTranslucent = !(pxAnim->m_xRGBA.m_fA == 1.0f && (!pxSkin || pxSkin->Platform_IsOpaque()));
	const Kelvo_SortedRenderItem_Type eType = pxSkin && pxSkin->NumberOfVertices != 0
												  ? KELVO_SORTEDRENDERITEM_TYPE_ANIMATION_SMOOTH_SKIN
												  : KELVO_SORTEDRENDERITEM_TYPE_ANIMATION_HIERARCHICAL;
	const int iTexture = pxSkin ? pxSkin->Platform_GetTextureIndex() : -1;
	Kelvo_SortedRenderItem_Animation* pxItem =
		Allocate<Kelvo_SortedRenderItem_Animation>(Kelvo_SortedRenderItem_Animation::kuStorageSize);
	new (pxItem) Kelvo_SortedRenderItem_Animation(eType, SortKey(eType, iTexture, bTranslucent));
	pxItem->m_pxAnimation = pxAnim;
	pxItem->m_xPosition = xPos;
	pxItem->m_xOrient = xOrient;
	pxItem->m_uCamVisFlags = uCamVisFlags;
	pxItem->m_uRenderFlags = uRenderFlags;
	pxItem->m_xBSCentre = xBSCentre;
	pxItem->m_fBSRadius = fBSRadius;
	s_apxRenderQueue[s_iQueueSize++] = pxItem;
}

void Kelvo_SortedRender::End()
{
	if (!m_bActive)
		return;
	// Cleared before drawing, so an Add call made while the items draw returns at once instead of
	// changing the queue.
	m_bActive = false;
	if (s_iQueueSize == 0)
		return;
	Kelvo_SortedRenderItem* pxRoot = nullptr;
	for (int i = 0; i < s_iQueueSize; ++i)
		s_apxRenderQueue[i]->InsertInto(pxRoot, u32(i));
	pxRoot->RenderRecursive();
}

void Kelvo_SortedRenderItem::InsertInto(Kelvo_SortedRenderItem*& rpxRoot, u32 uPosition)
{
	m_pxLower = m_pxHigher = nullptr;
	Kelvo_SortedRenderItem** ppxLink = &rpxRoot;
	u32 uEqualMet = 0;
	while (*ppxLink)
	{
		Kelvo_SortedRenderItem* pxNode = *ppxLink;
		bool bHigher = m_uSortKey > pxNode->m_uSortKey;
		// With equal keys at positions 0 to 3, items 1 and 3 go above 0 and item 2 below, so they
		// draw as 2, 0, 1, 3 and not in queueing order. This keeps a run of equal keys from
		// forming one deep chain for the recursion. The limit of 32 keeps the shift defined;
		// beyond it the item goes lower.
		if (m_uSortKey == pxNode->m_uSortKey)
			bHigher = uEqualMet < 32 && ((uPosition >> uEqualMet++) & 1u) != 0;
		ppxLink = bHigher ? &pxNode->m_pxHigher : &pxNode->m_pxLower;
	}
	*ppxLink = this;
}

void Kelvo_SortedRenderItem::RenderRecursive()
{
	if (m_pxLower)
		m_pxLower->RenderRecursive();
	Render();
	if (m_pxHigher)
		m_pxHigher->RenderRecursive();
}

void Kelvo_SortedRenderItem::Render()
{
	// The call is not virtual: the type picks the cast, and types other than these three draw
	// nothing.
	if (m_eType == KELVO_SORTEDRENDERITEM_TYPE_SHAPE)
	{
		const Kelvo_SortedRenderItem_Shape& rxShape = static_cast<const Kelvo_SortedRenderItem_Shape&>(*this);
		rxShape.m_pxSI->Render(rxShape.m_uCamVisFlags);
	}
	else if (m_eType == KELVO_SORTEDRENDERITEM_TYPE_ANIMATION_SMOOTH_SKIN ||
			 m_eType == KELVO_SORTEDRENDERITEM_TYPE_ANIMATION_HIERARCHICAL)
		static_cast<Kelvo_SortedRenderItem_Animation*>(this)->Render();
}

void Kelvo_SortedRenderItem_Animation::Render()
{
	Kelvo_Hierarchy_System::Render(m_pxAnimation, m_xPosition, m_xOrient, m_uCamVisFlags, m_uRenderFlags, m_xBSCentre,
								   m_fBSRadius, true);
}
