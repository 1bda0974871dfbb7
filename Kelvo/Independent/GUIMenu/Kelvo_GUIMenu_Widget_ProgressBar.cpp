/*
 * Draws a bar whose moving parts are child images stretched or cropped along one axis.
 * m_fPosition, a fraction from 0 to 1, drives it: OnDataChange sets it from the game's values,
 * Update turns it into a current rectangle and UVs for each overlay slot, and Render draws those
 * in place of the child's own drawing. A slot holds the image's id and its original place,
 * recorded by SetActiveOverlayImageData, so the children must exist before the slots are set.
 * Loading and copying both follow that order.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_ProgressBar.h"

#include <algorithm>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Image.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Object_Type.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

namespace
{
typedef Kelvo_Message_GUIMenu_Notify Notify;
typedef Kelvo_GUIMenu_ProgressBar_Overlay_Info Overlay;

enum SubAction : u32
{
	SUB_SET = 1,
	SUB_QUERY = 2,
	SUB_INCREASE = 3,
	SUB_DECREASE = 4,
};
} // namespace

Kelvo_GUIMenu_Widget_ProgressBar::Kelvo_GUIMenu_Widget_ProgressBar()
{
	m_uType = KELVO_GUIMENU_TYPE_WIDGET_PROGRESSBAR;
}

// Takes a limit only if it leaves the minimum below the maximum, and otherwise keeps the old one;
// OnDataChange divides by the difference. From 0 to 1, SetRange(100, 10, 5) gives 0 to 100, then
// 10 to 100, and the step of 5 fits into 90.
void Kelvo_GUIMenu_Widget_ProgressBar::SetRange(f32 fMax, f32 fMin, f32 fStep)
{
	if (fMax > m_fMinValue)
		m_fMaxValue = fMax;
	if (fMin < m_fMaxValue)
		m_fMinValue = fMin;
	if (!(fStep > m_fMaxValue - m_fMinValue))
		m_fStepValue = fStep;
}

void Kelvo_GUIMenu_Widget_ProgressBar::SetActiveOverlayImageData(u32 uIndex, u32 uHashID, u32 uAxis, u32 uFlags)
{
	if (uIndex >= MAX_OVERLAYS)
		return;
	Overlay& rxOverlay = m_axImageOverlayToChange[uIndex];
	Kelvo_GUIMenu_Root* pxFound = FindContainerItemByID(uHashID);
	// An id that is not found empties the slot, while the id of a child that is not an image
	// leaves the slot as it was.
	if (!pxFound)
	{
		rxOverlay = Overlay{};
		return;
	}
	if (pxFound->GetType() != KELVO_GUIMENU_TYPE_ELEMENT_IMAGE)
		return;
	const auto* pxImage = static_cast<const Kelvo_GUIMenu_Element_Image*>(pxFound);
	const Kelvo_Vector_3 xPos = pxImage->GetLocalPos();
	rxOverlay.uHashImageID = uHashID;
	rxOverlay.eAxisMovement = uAxis;
	rxOverlay.uOverlayFlags = uFlags;
	// MaxX and MaxY hold the width and the height here, not the far corner, and the code that
	// scales and draws the overlay relies on that. Place and size are those of this moment; a
	// later change to the image needs another call.
	rxOverlay.xOrgRect = Kelvo_Bounding_Rectangle{xPos.x, xPos.y, pxImage->GetDims().width, pxImage->GetDims().height};
	rxOverlay.xOrgUV0 = pxImage->GetUV(0);
	rxOverlay.xOrgUV1 = pxImage->GetUV(1);
}

void Kelvo_GUIMenu_Widget_ProgressBar::UpdateProgressBarElementInfo()
{
	const f32 p = m_fPosition;
	for (Overlay& rxOverlay : m_axImageOverlayToChange)
	{
		// An id of 0 marks a free slot.
		if (rxOverlay.uHashImageID == 0)
			continue;
		const f32 x = rxOverlay.xOrgRect.MinX, y = rxOverlay.xOrgRect.MinY;
		const f32 w = rxOverlay.xOrgRect.MaxX, h = rxOverlay.xOrgRect.MaxY;
		const Kelvo_GUIMenu_UV xUV0 = rxOverlay.xOrgUV0, xUV1 = rxOverlay.xOrgUV1;
		const bool bCrop = (rxOverlay.uOverlayFlags & Overlay::OVERLAY_FLAG_CROP_UV) != 0;
		// Each pass starts from the original values, so the scaling does not build up from frame
		// to frame.
		rxOverlay.xCurrentRect = rxOverlay.xOrgRect;
		rxOverlay.xCurrentUV0 = xUV0;
		rxOverlay.xCurrentUV1 = xUV1;
		switch (rxOverlay.eAxisMovement)
		{
		case KELVO_GUIMENU_PROGRESSBAR_AXIS_NORTH:
			// The bottom edge stays put, so the top moves as well: with y 10, h 40 and p 0.25,
			// MinY becomes 40 and the height 10, still ending at 50. When cropped, a V range of 0
			// to 1 then starts at 0.75, showing the lowest quarter of the image instead of
			// squeezing all of it.
			rxOverlay.xCurrentRect.MinY = y + h - h * p;
			rxOverlay.xCurrentRect.MaxY = h * p;
			if (bCrop)
				rxOverlay.xCurrentUV0.v = xUV1.v - (xUV1.v - xUV0.v) * p;
			break;
		case KELVO_GUIMENU_PROGRESSBAR_AXIS_EAST:
			// The left edge stays put, so the width alone changes.
			rxOverlay.xCurrentRect.MaxX = w * p;
			if (bCrop)
				rxOverlay.xCurrentUV1.u = xUV0.u + (xUV1.u - xUV0.u) * p;
			break;
		case KELVO_GUIMENU_PROGRESSBAR_AXIS_SOUTH:
			rxOverlay.xCurrentRect.MaxY = h * p;
			if (bCrop)
				rxOverlay.xCurrentUV1.v = xUV0.v + (xUV1.v - xUV0.v) * p;
			break;
		case KELVO_GUIMENU_PROGRESSBAR_AXIS_WEST:
			// The right edge stays put: x 0, w 200 and p 0.5 give a left edge of 100 and a width
			// of 100.
			rxOverlay.xCurrentRect.MinX = x + w - w * p;
			rxOverlay.xCurrentRect.MaxX = w * p;
			if (bCrop)
				rxOverlay.xCurrentUV0.u = xUV1.u - (xUV1.u - xUV0.u) * p;
			break;
		default: break;
		}
	}
}

void Kelvo_GUIMenu_Widget_ProgressBar::Update(f32 fDeltaTime)
{
	Kelvo_GUIMenu_Root::Update(fDeltaTime);
	m_fElapsedTime = fDeltaTime;
	// Render draws what is worked out here, so a position changed later shows from the next Update
	// on.
	UpdateProgressBarElementInfo();
	SettleState();
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
		m_ppxContainerParts[i]->Update(fDeltaTime);
}

void Kelvo_GUIMenu_Widget_ProgressBar::Render(u32 uStateMask)
{
	if (GetFlag(FLAG_HIDDEN))
		return;
	// Display conditions are given a whole number, so the fraction is dropped: 49.9 counts as 49.
	const s32 iValue = s32(GetShownValue());
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
	{
		Kelvo_GUIMenu_Root* pxChild = m_ppxContainerParts[i];
		if (!pxChild->IsActionEnabled(m_uCurrentState) || !pxChild->IsDisplayConditionMet(iValue))
			continue;
		u32 uOverlay = 0;
		// The search ends at MAX_OVERLAYS when the child has no slot, and the child then draws
		// itself. The test for 0 keeps a child whose id is 0 from matching a free slot.
		while (uOverlay < MAX_OVERLAYS && (m_axImageOverlayToChange[uOverlay].uHashImageID == 0 ||
										   m_axImageOverlayToChange[uOverlay].uHashImageID != pxChild->m_uHashID))
			++uOverlay;
		if (uOverlay < MAX_OVERLAYS)
			RenderImageOverlay(uOverlay);
		else
			pxChild->Render(uStateMask);
	}
}

void Kelvo_GUIMenu_Widget_ProgressBar::RenderImageOverlay(u32 uIndex)
{
	if (uIndex >= MAX_OVERLAYS)
		return;
	const Overlay& rxOverlay = m_axImageOverlayToChange[uIndex];
	const Kelvo_GUIMenu_Root* pxFound = FindContainerItemByID(rxOverlay.uHashImageID);
	if (!pxFound || pxFound->GetType() != KELVO_GUIMENU_TYPE_ELEMENT_IMAGE)
		return;
	const auto* pxImage = static_cast<const Kelvo_GUIMenu_Element_Image*>(pxFound);
	// The overlay's rectangle is local to the image's parent, so the parent's world position is
	// added when drawing.
	const Kelvo_Vector_3 xOffset = pxImage->m_pxParent ? pxImage->m_pxParent->GetWorldPos() : Kelvo_Vector_3(0, 0, 0);
	// The quad is a shared object, so the fields are set here on each draw before
	// RenderQuadWithCorners uses it; otherwise values from an earlier draw would remain.
	Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
	rxQuad.SetRectXY(xOffset.x + rxOverlay.xCurrentRect.MinX - 0.5f, xOffset.y + rxOverlay.xCurrentRect.MinY - 0.5f,
					 rxOverlay.xCurrentRect.MaxX, rxOverlay.xCurrentRect.MaxY);
	rxQuad.Colour = Kelvo_GUIMenu_Element_Base::PackColour(*pxImage->GetColour());
	rxQuad.TextureIndex = pxImage->GetTexture();
	rxQuad.TranslucencyMode = pxImage->GetTranslucencyMode();
	rxQuad.m_eTextureOp = KELVO_TEXTUREOP_ID(0);
	rxQuad.m_bGouraudShaded = false;
	rxQuad.m_bNonRotated = false;
	Kelvo_GUIMenu_Element_Image::RenderQuadWithCorners(rxOverlay.xCurrentUV0, rxOverlay.xCurrentUV1);
}

u32 Kelvo_GUIMenu_Widget_ProgressBar::OnInit(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	Kelvo_GUIMenu_Widget_Base::OnInit(pxMsg);
	Post(Notify::OUTSIDE_MENUS, Notify::ACTION_DATA_REQUEST, 0);
	return 1;
}

u32 Kelvo_GUIMenu_Widget_ProgressBar::OnDeInit(const Kelvo_Message_GUIMenu_Notify*)
{
	if (GetFlag(FLAG_REPORT_CHANGES))
		Post(Notify::OUTSIDE_MENUS, Notify::ACTION_DATA_CHANGED, ReportWord(f64(m_fPosition) * 100.0));
	return 1;
}

u32 Kelvo_GUIMenu_Widget_ProgressBar::OnDataChange(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	if (pxMsg->uFromID == m_uHashID)
		return 0;
	if (pxMsg->WidgetType != m_uType)
		return 1;
	f32 fValue = 0.0f;
	// The upper 16 bits of the action pick the operation. SUB_SET carries hundredths, so data of
	// 250 means 2.5; the two step operations start from the shown value.
	switch (pxMsg->uActionType >> 16)
	{
	case SUB_SET: fValue = f32(pxMsg->uData) / 100.0f; break;
	case SUB_QUERY:
		Post(pxMsg->uFromID, Notify::ACTION_DATA_CHANGED, ReportWord(f64(GetShownValue()) * 100.0));
		return 1;
	case SUB_INCREASE: fValue = GetShownValue() + m_fStepValue; break;
	case SUB_DECREASE: fValue = GetShownValue() - m_fStepValue; break;
	default: return 1;
	}
	// A value out of range is refused, not clamped: with a maximum of 10, a step of 1 from 9.5
	// asks for 10.5 and the bar stays where it is. Within 0 to 10, a value of 2.5 gives a position
	// of 0.25.
	if (fValue < m_fMinValue || fValue > m_fMaxValue)
		return 1;
	m_fPosition = std::clamp((fValue - m_fMinValue) / (m_fMaxValue - m_fMinValue), 0.0f, 1.0f);
	return 1;
}

u32 Kelvo_GUIMenu_Widget_ProgressBar::OnDataRequest(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	// Ignoring its own requests keeps the widget from answering itself.
	if (pxMsg->uFromID == m_uHashID)
		return 0;
	Post(pxMsg->uFromID, Notify::ACTION_DATA_CHANGED, ReportWord(f64(GetShownValue()) * 100.0));
	return 1;
}

void Kelvo_GUIMenu_Widget_ProgressBar::Copy(const Kelvo_GUIMenu_Root* pxSource)
{
	Kelvo_GUIMenu_Widget_Base::Copy(pxSource);
	const auto* pxBar = dynamic_cast<const Kelvo_GUIMenu_Widget_ProgressBar*>(pxSource);
	if (!pxBar)
		return;
	m_fMinValue = std::min(pxBar->m_fMaxValue, pxBar->m_fMinValue);
	m_fMaxValue = std::max(pxBar->m_fMaxValue, pxBar->m_fMinValue);
	if (!(pxBar->m_fStepValue > m_fMaxValue - m_fMinValue))
		m_fStepValue = pxBar->m_fStepValue;
	CopyOverlayInfo(*pxBar);
}

// Images are matched by local name, because the ids in the source's slots refer to the source's
// own children. Each match is recorded afresh with the place and UVs of this widget's image; a
// slot without a match is not touched.
void Kelvo_GUIMenu_Widget_ProgressBar::CopyOverlayInfo(const Kelvo_GUIMenu_Widget_ProgressBar& rxSource)
{
	for (u32 i = 0; i < MAX_OVERLAYS; ++i)
	{
		const Overlay& rxOverlay = rxSource.m_axImageOverlayToChange[i];
		if (rxOverlay.uHashImageID == 0)
			continue;
		const Kelvo_GUIMenu_Root* pxSourceImage = rxSource.FindDirectChild(rxOverlay.uHashImageID, 0);
		if (!pxSourceImage)
			continue;
		if (const Kelvo_GUIMenu_Root* pxOwn = FindContainerItemByLocalName(pxSourceImage->m_xName))
			SetActiveOverlayImageData(i, pxOwn->m_uHashID, rxOverlay.eAxisMovement, rxOverlay.uOverlayFlags);
	}
}

bool Kelvo_GUIMenu_Widget_ProgressBar::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent,
															u32 uVersion)
{
	if (!Kelvo_GUIMenu_Widget_Base::ReadFromChunkStream(rxStream, pxParent, uVersion) ||
		!ReadAllChildObjects(rxStream, this))
		return false;
	f32 fMax = 0.0f, fMin = 0.0f, fStep = 0.0f;
	rxStream >> fMax >> fMin >> fStep;
	u32 auOverlay[MAX_OVERLAYS][3] = {};
	for (auto& ruOverlay : auOverlay)
		rxStream >> ruOverlay[0] >> ruOverlay[1] >> ruOverlay[2];
	// The whole record is read and checked before the range or a slot changes. The children have
	// been read by then, so the overlay ids can be looked up.
	if (!CheckRecord(rxStream, "progress bar record"))
		return false;
	SetRange(fMax, fMin, fStep);
	for (u32 i = 0; i < MAX_OVERLAYS; ++i)
		SetActiveOverlayImageData(i, auOverlay[i][0], auOverlay[i][1], auOverlay[i][2]);
	return true;
}
