#pragma once
// The console commands of a widget, each chosen by an input action (a whole menu input word, the
// select bit 0x10 by default): running an action runs every command of that action in order and plays
// the select cue once per command.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_ConsoleCmd.h"

struct Kelvo_GUIMenu_ActionButtonCommand
{
	static constexpr u32 DEFAULT_ACTION = 0x10;

	u32 m_uButtonAction = DEFAULT_ACTION;
	Kelvo_GUIMenu_ConsoleCmd m_xCommand;
};

class Kelvo_GUIMenu_CommandManager
{
public:
	static constexpr u32 MAX_SET_COUNT = 4; // SetActionButtonCount takes counts below this

	Kelvo_GUIMenu_CommandManager() = default;
	~Kelvo_GUIMenu_CommandManager();
	Kelvo_GUIMenu_CommandManager(const Kelvo_GUIMenu_CommandManager&) = delete;
	Kelvo_GUIMenu_CommandManager& operator=(const Kelvo_GUIMenu_CommandManager&) = delete;

	void Execute(u32 uAction) const;
	// The same with the argument text of the value ("%d") in place of each command's own.
	void Execute(u32 uAction, int iValue) const;
	// The record: version 0, a count n, then n (action, console command record). Another version keeps
	// the entries and answers false; a count whose entries cannot fit the stream's data is refused with
	// a load-log line before anything changes. A command record that fails does not stop the reading.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	// Copies the source's entries into this manager's own, as many as both hold; the count becomes the
	// number copied.
	void Copy(const Kelvo_GUIMenu_CommandManager* pxSource);
	// n fresh entries (action 0x10, no command) for n below 4; nothing otherwise.
	void SetActionButtonCount(u32 uCount);
	// Entry i, or null past the count.
	Kelvo_GUIMenu_ActionButtonCommand* GetActionButtonCommandData(u32 uIndex) const;

	Kelvo_GUIMenu_ActionButtonCommand* m_pxActionButtonCommand = nullptr; // owned
	u32 m_uNumActionButtonCommands = 0;

private:
	void Run(u32 uAction, const char* szArgsOverride) const;
	void MakeEntries(u32 uCount);
};
