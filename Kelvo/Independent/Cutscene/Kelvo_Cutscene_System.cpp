#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Cutscene.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Player.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

Kelvo_Cutscene_Handler Kelvo_Cutscene_System::s_xHandler;
bool Kelvo_Cutscene_System::s_bPlayingSoundTrack = false;
f32 Kelvo_Cutscene_System::s_fCutsceneSkipTime = -1.0f;
f32 Kelvo_Cutscene_System::s_fWidescreenRatio = 2.35f;
u32 Kelvo_Cutscene_System::s_uWidescreenBarColour = 0xFF000000u;
u32 Kelvo_Cutscene_System::s_uSubtitleFontIndex = 0;

namespace
{
bool PlaysWithCamera(Kelvo_Cutscene** ppxCutscene)
{
	return ppxCutscene && *ppxCutscene && (*ppxCutscene)->ControlsCamera() && (*ppxCutscene)->Playing;
}

u32 FirstPlayerGuid()
{
	Kelvo_Hashed_List_It<Kelvo_Entity_Player> xIt(Kelvo_Entity_Player::GetList());
	return xIt.Done() ? Kelvo_Network::NO_GUID : xIt.GetCurrent()->GetGuid();
}
} // namespace

void Kelvo_Cutscene_System::Reset()
{
	// The chunk readers' state points at cutscenes the reset deletes.
	Kelvo_Chunk_Cutscene::ResetReaderState();
	s_xHandler.StopAndDeleteAll();
}
void Kelvo_Cutscene_System::Shutdown() { s_xHandler.StopAndDeleteAll(); }

void Kelvo_Cutscene_System::Update()
{
	s_xHandler.SettlePendingSets();
	s_xHandler.m_xCurrentCutscenes.Traverse([](u32, Kelvo_Cutscene** ppxCutscene) {
		if (ppxCutscene && *ppxCutscene && (*ppxCutscene)->PlaysOnServer && (*ppxCutscene)->Playing)
			(*ppxCutscene)->Update(Kelvo_Timers::s_fGameTime);
	});
}

bool Kelvo_Cutscene_System::GetCanSkipCutscenes(f32 fMinimumPlayedTime)
{
	s_fCutsceneSkipTime = fMinimumPlayedTime;
	bool bResult = true;
	s_xHandler.m_xCurrentCutscenes.Traverse(
		[&bResult](u32, Kelvo_Cutscene** ppxCutscene, void*) {
			if (!PlaysWithCamera(ppxCutscene))
				return true;
			const Kelvo_Cutscene& rxCutscene = **ppxCutscene;
			bResult = (rxCutscene.m_iCutsceneFlags & KELVO_CUTSCENE_FLAG_SKIPPABLE) &&
					  rxCutscene.Timer - rxCutscene.m_fCutsceneStartTime > s_fCutsceneSkipTime;
			return bResult;
		},
		nullptr);
	s_fCutsceneSkipTime = -1.0f;
	return bResult;
}

void Kelvo_Cutscene_System::RequestSkipCutscenes()
{
	s_xHandler.m_xCurrentCutscenes.Traverse([](u32, Kelvo_Cutscene** ppxCutscene) {
		if (PlaysWithCamera(ppxCutscene))
			(*ppxCutscene)->SkipToEndOfCutscene();
	});
}

// The other machines hear of the skip from the first player, or from no one without a player; with
// the message pool exhausted they are not told.
bool Kelvo_Cutscene_System::CheckAndRequestSkipCutscenes(f32 fMinimumPlayedTime)
{
	if (!GetCanSkipCutscenes(fMinimumPlayedTime))
		return false;
	RequestSkipCutscenes();
	if (!Kelvo_Network::IsExternalNetworkActive())
		return true;
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(kuSkipCutscenesMessage, 0, 0, nullptr);
	if (!pxMsg)
		return true;
	pxMsg->To = 0;
	pxMsg->From = FirstPlayerGuid();
	Kelvo_Network::Send(pxMsg, true, true);
	return true;
}

void Kelvo_Cutscene_System::TraverseCurrentCutscenes(TraverseCallback pfnCallback, bool)
{
	if (pfnCallback)
		s_xHandler.m_xCurrentCutscenes.Traverse(pfnCallback);
}

bool Kelvo_Cutscene_System::ShouldRenderWidescreenBars()
{
	if (!Kelvo_Render::s_bCutsceneHasCameraControl)
		return false;
	bool bBars = false;
	s_xHandler.m_xCurrentCutscenes.Traverse(
		[&bBars](u32, Kelvo_Cutscene** ppxCutscene, void*) {
			bBars = ppxCutscene && *ppxCutscene && (*ppxCutscene)->ShouldRenderWidescreenBars();
			return !bBars;
		},
		nullptr);
	return bBars;
}
