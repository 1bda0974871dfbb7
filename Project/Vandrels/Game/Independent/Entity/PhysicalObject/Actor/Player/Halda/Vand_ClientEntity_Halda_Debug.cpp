// The fourth character's drawing beyond the player's: the bullhorn's effect kept at the mouth, and,
// for tuning, the recruit arc and the bullhorn panel behind their console variables.
#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ClientEntity_Halda.h"

namespace
{
constexpr u32 kuArcColour = 0xFFFF0000;
constexpr f32 kfDegreesToRadians = 0.017453292f;
// The panel: column 3, rows 12 to 22, white.
constexpr u32 kuPanelColumn = 3;
constexpr u32 kuPanelFirstRow = 12;
constexpr u32 kuPanelColour = 0xFFFFFFFF;

const char* HornStateName(u32 eState)
{
	static const char* const s_aszNames[] = {"HS_BULLHORN_AWAY", "HS_BULLHORN_DRAW", "HS_BULLHORN_IDLE", "HS_BULLHORN_FIRE",
											 "HS_BULLHORN_CONCEAL"};
	return eState < Vand_ClientEntity_Halda::HS_NUMBER_OF_STATES ? s_aszNames[eState] : "Unknown state";
}

// A line at the arc's base height and the same line raised by the arc's height.
void ArcLine(const Kelvo_Vector_3& xFrom, const Kelvo_Vector_3& xTo, const Kelvo_Vector_3& xRaise)
{
	Kelvo_Render::RenderLine(xFrom, xTo, kuArcColour);
	Kelvo_Render::RenderLine(xFrom + xRaise, xTo + xRaise, kuArcColour);
}
} // namespace

void Vand_ClientEntity_Halda::Render()
{
	Vand_ClientEntity_Player::Render();
	if (s_bMobRecruitShowRange)
		RenderRecruitArc();
	TrackHornEffect();
	if (s_bShowHornInfo)
		RenderHornPanel();
}

// The arc about the vertical through her feet (her place less the arc's height, Y pointing down),
// centred on her facing, in equal steps; each point also gets a vertical line up to the raised arc.
void Vand_ClientEntity_Halda::RenderRecruitArc() const
{
	const Kelvo_Vector_3 xRaise(0.0f, s_fMobRecruitRangeHeight, 0.0f);
	const Kelvo_Vector_3 xBase = GetCurrentPosition() - xRaise;
	const Kelvo_Vector_3 xRadius = Kelvo_Vector_3(0.0f, 0.0f, 1.0f) * GetCurrentOrientation() * s_fMobRecruitRadius;
	const u32 uSegments = s_uMobRecruitNumberOfSegments > 0 ? s_uMobRecruitNumberOfSegments : 1;
	const f32 fStart = -0.5f * s_fMobRecruitAngleInDegrees * kfDegreesToRadians;
	const f32 fStep = s_fMobRecruitAngleInDegrees * kfDegreesToRadians / f32(uSegments);
	Kelvo_Vector_3 xPrevious = xBase;
	for (u32 i = 0; i <= uSegments; ++i)
	{
		const f32 fAngle = fStart + fStep * f32(i);
		const f32 c = std::cos(fAngle), s = std::sin(fAngle);
		const Kelvo_Vector_3 xPoint = xBase + Kelvo_Vector_3(xRadius.x * c + xRadius.z * s, xRadius.y, xRadius.z * c - xRadius.x * s);
		ArcLine(xPrevious, xPoint, xRaise);
		Kelvo_Render::RenderLine(xPoint, xPoint + xRaise, kuArcColour);
		xPrevious = xPoint;
	}
	ArcLine(xPrevious, xBase, xRaise);
}

void Vand_ClientEntity_Halda::TrackHornEffect()
{
	if (m_uHornPFXID == 0)
		return;
	auto* pxEffect = static_cast<Kelvo_PFX_Entity_Effect*>(Kelvo_PFX_System::s_xHandler.GetEffect(m_uHornPFXID));
	if (!pxEffect)
	{
		m_uHornPFXID = 0;
		return;
	}
	Kelvo_Vector_3 xMouth;
	const Kelvo_Animation* pxModel = GetModelAnimation();
	if (pxModel && pxModel->GetMarkerLocationFromHash(kuHornEffectMarker, &xMouth, nullptr, true))
		pxEffect->SetPosition(xMouth, GetCurrentOrientation(), false);
}

void Vand_ClientEntity_Halda::RenderHornPanel() const
{
	u32 uRow = kuPanelFirstRow;
	const auto Line = [&uRow](const char* szFormat, const auto&... rxArgs) {
		Kelvo_DebugText::AddTextBlock(kuPanelColumn, uRow++, kuPanelColour, 0, szFormat, rxArgs...);
	};
	Line("Halda's horn info");
	Line("-----------------");
	Line("Horn range (m)         : %f", s_fMobRecruitRadius);
	Line("Horn state             : %s", HornStateName(m_eHornState));
	Line("Horn idle time-out (s) : %f", kfHornIdleTime);
	Line("Horn idle timer (s)    : %f", m_fHornIdleTimer);
	Line("Horn anim hash         : 0x%0X", m_xHornPlayerAnimHash);
	Line("Control speed          : %f", m_fControlSpeed);
	Line("PFX ID                 : 0x%0X", m_uHornPFXID);
	Line("Horn PFX time-out (s)  : %f", kfHornEffectTime);
	Line("Horn PFX timer (s)     : %f", m_fHornPFXTimer);
}
