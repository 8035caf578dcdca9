// Parts of the pack still to come.
#include "Content.h"

namespace contentgen {
void addDialogueJobs(std::vector<Job>&) {}
void addEditorJobs(std::vector<Job>&) {}
void addVideoJobs(std::vector<Job>&) {}
}  // namespace contentgen
