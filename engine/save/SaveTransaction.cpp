/*
 * Ties one transaction level to a C++ scope: the destructor abandons the level unless Commit() has
 * closed it.
 */
#include "engine/save/SaveTransaction.h"

#include "engine/save/SaveStore.h"

// outermost_ must be read before BeginTransaction() raises the depth.
SaveTransaction::SaveTransaction(SaveStore& store) : store_(&store), outermost_(!store.InTransaction()) {
    store.BeginTransaction();
}

SaveTransaction::~SaveTransaction() {
    if (!done_) store_->AbandonTransaction();
}

SaveResult SaveTransaction::Commit() {
    if (done_) return SaveResult::Failure(SaveStatus::Misuse, "transaction already committed");
    done_ = true;
    return store_->CommitTransaction();
}
