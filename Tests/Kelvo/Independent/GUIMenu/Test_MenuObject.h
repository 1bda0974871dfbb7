#pragma once
// A menu object for tests: any type code (a widget type makes it a selectable widget), a name, a
// container that places its children, and
// records of what reached it: draws (into a shared log, with the state mask), id changes, messages
// whispered to it, and the input it answers.
#include <string>
#include <utility>
#include <vector>

#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Root.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"

class Test_MenuObject : public Kelvo_GUIMenu_Root
{
public:
	explicit Test_MenuObject(u32 uType = 1001, const char* szName = "")
	{
		m_uType = uType;
		SetName(szName);
	}

	// Places its children as the container kinds (pages, widgets) do.
	void RecurseCalcWorldPosOnChildren() override
	{
		for (u32 i = 0; i < m_uContainerPartsCount; ++i)
		{
			m_ppxContainerParts[i]->CalculateWorldPos();
			m_ppxContainerParts[i]->RecurseCalcWorldPosOnChildren();
		}
	}
	void Render(u32 uStateMask) override { DrawLog().push_back({NameOr(), uStateMask}); }
	void ChildIDChanged(u32 uOld, u32 uNew) override { m_axIDChanges.push_back({uOld, uNew}); }
	u32 ProcessInputActivity(u32 uInput) override
	{
		m_auInput.push_back(uInput);
		return m_uInputAnswer;
	}
	u32 Whisper(const Kelvo_Message_GUIMenu_Notify* pxMsg) override
	{
		m_axWhispers.push_back(*pxMsg);
		return m_uWhisperAnswer;
	}

	// Every draw of every test object, in order: (name, state mask).
	static std::vector<std::pair<std::string, u32>>& DrawLog()
	{
		static std::vector<std::pair<std::string, u32>> s_axLog;
		return s_axLog;
	}

	std::vector<std::pair<u32, u32>> m_axIDChanges;
	std::vector<u32> m_auInput;
	std::vector<Kelvo_Message_GUIMenu_Notify> m_axWhispers;
	u32 m_uInputAnswer = 0;
	u32 m_uWhisperAnswer = 0;

private:
	std::string NameOr() const { return m_xName.Buffer ? m_xName.Buffer : ""; }
};
