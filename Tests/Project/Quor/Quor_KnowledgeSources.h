#pragma once
// The source GUIDs a sense's record list holds, in the order the senses visit them, for the sense
// tests of the framework and of the game.
#include <vector>

#include "Project/Quor/Knowledge/Quor_Knowledge_List.h"

template <class List> std::vector<u32> Quor_KnowledgeSources(List& rxList)
{
	std::vector<u32> auGuids;
	Quor_ForEachKnowledge(rxList, [&](Quor_Knowledge& rxKnowledge) {
		auGuids.push_back(rxKnowledge.m_uSourceGuid);
		return false;
	});
	return auGuids;
}
