#pragma once
// The progress bar: a value between a minimum and a maximum, shown by resizing up to four of its
// image elements along an axis. Each overlay keeps its image's laid-out rectangle and texture
// corners, and every frame the bar crops them by the fill fraction and draws the image as a 2D quad;
// the bar's other children are drawn as they are, shown or hidden by display conditions on the value.
// The game sets the value by notification, in hundredths; values outside the range are ignored.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Rectangle.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_UV_Set.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Base.h"

enum Kelvo_GUIMenu_ProgressBar_Axis_Movement : u32
{
	KELVO_GUIMENU_PROGRESSBAR_AXIS_NONE = 0,
	KELVO_GUIMENU_PROGRESSBAR_AXIS_NORTH = 1, // upwards from the lower edge
	KELVO_GUIMENU_PROGRESSBAR_AXIS_EAST = 2,  // rightwards from the left edge
	KELVO_GUIMENU_PROGRESSBAR_AXIS_SOUTH = 3, // downwards from the upper edge
	KELVO_GUIMENU_PROGRESSBAR_AXIS_WEST = 4,  // leftwards from the right edge
};

// One resized image; the rectangles hold x, y, width and height in their four fields.
struct Kelvo_GUIMenu_ProgressBar_Overlay_Info
{
	static constexpr u32 OVERLAY_FLAG_CROP_UV = 1;

	u32 uHashImageID = 0; // 0: the slot is empty
	u32 eAxisMovement = KELVO_GUIMENU_PROGRESSBAR_AXIS_NONE;
	Kelvo_Bounding_Rectangle xOrgRect = {};
	Kelvo_Bounding_Rectangle xCurrentRect = {};
	Kelvo_GUIMenu_UV xOrgUV0 = {}, xOrgUV1 = {};
	Kelvo_GUIMenu_UV xCurrentUV0 = {}, xCurrentUV1 = {};
	u32 uOverlayFlags = 0;
};

class Kelvo_GUIMenu_Widget_ProgressBar : public Kelvo_GUIMenu_Widget_Base
{
public:
	static constexpr u32 MAX_OVERLAYS = 4;

	Kelvo_GUIMenu_Widget_ProgressBar();
	~Kelvo_GUIMenu_Widget_ProgressBar() override = default;

	void Render(u32 uStateMask) override;
	void Update(f32 fDeltaTime) override;
	// The range, the step and the overlays (found again by their images' local names), not the fill.
	void Copy(const Kelvo_GUIMenu_Root* pxSource) override;
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32 uVersion) override;
	u32 OnInit(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnDeInit(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	// Sub-action 1 sets (data / 100), 2 answers the value, 3 and 4 step it up and down.
	u32 OnDataChange(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnDataRequest(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnClicked(const Kelvo_Message_GUIMenu_Notify*) override { return 1; }
	u32 OnRollIn(const Kelvo_Message_GUIMenu_Notify*) override { return StockRollIn(); }
	u32 OnRollOut(const Kelvo_Message_GUIMenu_Notify*) override { return StockRollOut(); }
	u32 OnEnable(const Kelvo_Message_GUIMenu_Notify* pxMsg) override { return StockEnable(pxMsg); }
	void SetupDefaultElements() override {}

	// Takes the image of the id below the bar as overlay uIndex; an id naming nothing clears the slot,
	// one naming another kind of object leaves it as it was.
	void SetActiveOverlayImageData(u32 uIndex, u32 uHashID, u32 uAxis, u32 uFlags);
	// Every overlay's rectangle and corners cropped by the fill fraction.
	void UpdateProgressBarElementInfo();
	void RenderImageOverlay(u32 uIndex);
	void CopyOverlayInfo(const Kelvo_GUIMenu_Widget_ProgressBar& rxSource);
	// minimum + (maximum - minimum) x fill.
	f32 GetShownValue() const { return m_fMinValue + (m_fMaxValue - m_fMinValue) * m_fPosition; }

	f32 m_fElapsedTime = 0.0f;
	f32 m_fPosition = 0.0f;
	f32 m_fOldPosition = 0.0f;
	f32 m_fMinValue = 0.0f;
	f32 m_fMaxValue = 1.0f;
	f32 m_fStepValue = 0.0f;
	Kelvo_GUIMenu_ProgressBar_Overlay_Info m_axImageOverlayToChange[MAX_OVERLAYS];

private:
	void SetRange(f32 fMax, f32 fMin, f32 fStep);
};
