#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Handler.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"

u32 Kelvo_Cutscene_Handler::s_uFindCutsceneActorGuid = 999;

namespace
{
u32 HashOf(const Kelvo_Cutscene& rxCutscene)
{
	return Kelvo_GetHashID(rxCutscene.CutsceneName.Buffer ? rxCutscene.CutsceneName.Buffer : "");
}
} // namespace

bool Kelvo_Cutscene_Handler::AddCutscene(Kelvo_Cutscene* pxCutscene)
{
	return pxCutscene && m_xCutsceneStorage.Add(HashOf(*pxCutscene), pxCutscene);
}

Kelvo_Cutscene* Kelvo_Cutscene_Handler::GetCutsceneByHash(u32 uHash) const
{
	Kelvo_Cutscene* const* ppxCutscene = m_xCutsceneStorage.GetDataByHash(uHash, false);
	return ppxCutscene ? *ppxCutscene : nullptr;
}

void Kelvo_Cutscene_Handler::CutsceneStarted(Kelvo_Cutscene* pxCutscene)
{
	const u32 uHash = HashOf(*pxCutscene);
	if (m_xFinishingCutscenes.GetDataByHash(uHash, false))
		m_xFinishingCutscenes.Remove(uHash);
	else
		m_xInitialisingCutscenes.Add(uHash, pxCutscene);
}

void Kelvo_Cutscene_Handler::CutsceneFinished(Kelvo_Cutscene* pxCutscene)
{
	const u32 uHash = HashOf(*pxCutscene);
	if (m_xInitialisingCutscenes.GetDataByHash(uHash, false))
		m_xInitialisingCutscenes.Remove(uHash);
	else
		m_xFinishingCutscenes.Add(uHash, pxCutscene);
}

void Kelvo_Cutscene_Handler::SettlePendingSets()
{
	if (m_xInitialisingCutscenes.GetNumberOfNodes() > 0)
	{
		m_xInitialisingCutscenes.Traverse([this](u32 uHash, Kelvo_Cutscene** ppxCutscene) {
			if (ppxCutscene && *ppxCutscene)
				m_xCurrentCutscenes.Add(uHash, *ppxCutscene);
		});
		m_xInitialisingCutscenes.Reset();
	}
	if (m_xFinishingCutscenes.GetNumberOfNodes() > 0)
	{
		m_xFinishingCutscenes.Traverse([this](u32 uHash, Kelvo_Cutscene**) { m_xCurrentCutscenes.Remove(uHash); });
		m_xFinishingCutscenes.Reset();
	}
}

void Kelvo_Cutscene_Handler::StopAndDeleteAll()
{
	SettlePendingSets();
	m_xCurrentCutscenes.Traverse([](u32, Kelvo_Cutscene** ppxCutscene) {
		if (ppxCutscene && *ppxCutscene)
			(*ppxCutscene)->Finish();
	});
	m_xCurrentCutscenes.Reset();
	m_xInitialisingCutscenes.Reset();
	m_xFinishingCutscenes.Reset();
	m_xCutsceneStorage.Traverse([](u32, Kelvo_Cutscene** ppxCutscene) {
		if (ppxCutscene)
			delete *ppxCutscene;
	});
	m_xCutsceneStorage.Reset();
	// A cutscene that was playing without being current reports its end from its destructor.
	m_xInitialisingCutscenes.Reset();
	m_xFinishingCutscenes.Reset();
}

Kelvo_Cutscene_Actor* Kelvo_Cutscene_Handler::FindCutsceneActor(u32 uGuid)
{
	s_uFindCutsceneActorGuid = uGuid;
	Kelvo_Cutscene_Actor* pxFound = nullptr;
	m_xCutsceneStorage.Traverse(
		[&pxFound](u32, Kelvo_Cutscene** ppxCutscene, void*) {
			if (ppxCutscene && *ppxCutscene)
				pxFound = (*ppxCutscene)->FindCutsceneActor(s_uFindCutsceneActorGuid);
			return pxFound == nullptr;
		},
		nullptr);
	return pxFound;
}
