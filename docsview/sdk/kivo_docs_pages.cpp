// Loading documents, their page images and the page files behind them.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "base/socket/kivo_task_io.h"
#include "base/task/kivo_task.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "docsview/pdf/kivo_pdf_cache_manager.h"
#include "docsview/pdf/kivo_pdf_document.h"
#include "docsview/sdk/kivo_docs_file_helpers.h"
#include "docsview/sdk/kivo_docs_impl.h"
#include "docsview/sdk/kivo_docs_log.h"
#include "docsview/sdk/kivo_docs_text.h"
#include "docsview/transfer/kivo_task_manager.h"

namespace KIVO {
namespace {

constexpr const char* kTagLocal = "KEY_LOCAL";
constexpr const char* kTagDownload = "KEY_DOWNLOAD";
constexpr const char* kTagUpload = "KEY_UPLOAD";
// A file keeps at most this many page requests waiting.
constexpr size_t kMaxPendingPerFile = 5;
constexpr float kSameRate = 1e-5f;
constexpr int32_t kTypeImage = 16;
constexpr int32_t kTypeDynamic = 512;

KivoDocsPageReply EmptyReply(uint32_t virtual_page, float rate, const std::string& file_id) {
    KivoDocsPageReply reply{};
    reply.page_number = virtual_page;
    reply.rate = rate;
    CopyTextField(reply.file_id, file_id);
    return reply;
}

}  // namespace

uint32_t KivoDocsImpl::LoadPdf(const std::string& file_id, const std::string& auth_key) {
    const uint32_t seq = GetNextSeq();
    KIVO_DOCS_LOG(3, kTagLocal, "start, uSeq = %u fileId = %s", seq, file_id.c_str());
    RunOnMain([this, file_id, auth_key, seq] { LoadJob(file_id, auth_key, seq); });
    return seq;
}

void KivoDocsImpl::LoadJob(const std::string& file_id, const std::string& auth_key, uint32_t seq) {
    if (file_id.empty()) {
        KIVO_DOCS_LOG(2, kTagLocal, "CancelConvert end, LoadPdf = null");
        Load_Callback(seq, KIVO_DOCS_EMPTY_ARGUMENT, 0, "", "", {}, 1, false);
        return;
    }
    std::string hash;
    int32_t type = 0;
    conversion_->GetInfoFromFileID(file_id, hash, type);
    if (!hash.empty()) {
        if (type == kTypeImage) {
            std::vector<PdfPage> pages;
            if (conversion_->GetImageCache(file_id, pages) && !pages.empty()) {
                Load_Callback(seq, 0, kTypeImage, pages.front().sub_file_name, hash, pages, 1,
                              false);
                return;
            }
        } else if (pdf_cache_->HavePdfLoaded(hash)) {
            std::shared_ptr<KivoPdf> document = pdf_cache_->GetKivoPdf(hash);
            if (document) {
                Load_Callback(seq, 0, document->GetFileType(), document->GetFileName(), hash,
                              document->GetPdfPage(), document->GetSubFileCount(), false);
                return;
            }
        }
    }
    conversion_->LoadDocument(seq, file_id, auth_key);
    KIVO_DOCS_LOG(3, kTagLocal, "LoadPdf end");
}

void KivoDocsImpl::Load_Callback(uint32_t seq,
                                 int32_t code,
                                 int32_t type,
                                 const std::string& file_name,
                                 const std::string& hash,
                                 const std::vector<PdfPage>& pages,
                                 int32_t sub_file_count,
                                 bool low_space) {
    RunOnMain(
        [=] { DeliverLoad(seq, code, type, file_name, hash, pages, sub_file_count, low_space); });
}

void KivoDocsImpl::DeliverLoad(uint32_t seq,
                               int32_t code,
                               int32_t type,
                               const std::string& file_name,
                               const std::string& hash,
                               const std::vector<PdfPage>& pages,
                               int32_t sub_file_count,
                               bool low_space) {
    KIVO_DOCS_LOG(3, kTagLocal, "Load_Callback, uSeq = %u, ec=%d, type=%d, pages=%zu, subs=%d", seq,
                  code, type, pages.size(), sub_file_count);
    const int32_t count = std::max<int32_t>(sub_file_count, 0);
    auto call = [&](int32_t answer, const KivoDocsSubFile* subs) {
        CallSlot<kivo_docs_load_notify_func>(KIVO_DOCS_CB_LOAD, seq, answer, type,
                                             file_name.c_str(), subs, count);
    };
    if (seq == 0 || code != 0 || pages.empty()) {
        call(code, nullptr);
        return;
    }
    std::vector<KivoDocsSubFile> subs(static_cast<size_t>(count));
    const auto first_url = [&] {
        return pages.front().urls.empty() ? std::string() : pages.front().urls.front();
    };
    if (type == kTypeDynamic) {
        std::vector<KivoDocsPageInfo> records(pages.size());
        for (size_t i = 0; i < pages.size(); ++i) {
            records[i] = KivoDocsPageInfo{};
            records[i].virtual_page_count = 1;
            records[i].page_number = static_cast<uint32_t>(i + 1);
            records[i].width = static_cast<uint32_t>(pages[i].width);
            records[i].height = static_cast<uint32_t>(pages[i].height);
            CopyTextField(records[i].note, pages[i].note);
            CopyTextField(records[i].thumbnail_url, pages[i].thumbnail_url);
        }
        if (!subs.empty()) {
            CopyTextField(subs[0].name, pages.front().sub_file_name);
            CopyTextField(subs[0].url, first_url());
            subs[0].pages = records.data();
            subs[0].page_count = static_cast<uint32_t>(records.size());
        }
        call(code, subs.empty() ? nullptr : subs.data());
        return;
    }
    if (type == 1024 || type == 2048) {
        if (!subs.empty()) {
            CopyTextField(subs[0].name, pages.front().sub_file_name);
            CopyTextField(subs[0].url, first_url());
        }
        call(code, subs.empty() ? nullptr : subs.data());
        return;
    }
    std::vector<PdfVirtualPage> virtual_pages;
    size_t page_count = pages.size();
    if (type == kTypeImage) {
        PdfVirtualPage page;
        page.source_page = 1;
        page.virtual_page = 1;
        page.page_index_in_file = 1;
        page.rect = {0, 0, pages.front().width, pages.front().height};
        virtual_pages.push_back(page);
        // The list's last entry is the small image.
        page_count = pages.size() > 1 ? pages.size() - 1 : pages.size();
    } else if (!pdf_cache_->SetCachePdf(hash, file_name, type, sub_file_count, pages,
                                        virtual_pages)) {
        KIVO_DOCS_LOG(2, kTagLocal, "SetCachePdf refused, hash = %s", hash.c_str());
        call(KIVO_DOCS_NO_IMAGE, nullptr);
        return;
    }
    std::stable_sort(virtual_pages.begin(), virtual_pages.end(),
                     [](const PdfVirtualPage& a, const PdfVirtualPage& b) {
                         return a.virtual_page < b.virtual_page;
                     });
    std::vector<KivoDocsPageInfo> records(page_count);
    for (auto& record : records)
        record = KivoDocsPageInfo{};
    for (const PdfVirtualPage& v : virtual_pages) {
        if (v.source_page == 0 || v.source_page > page_count) {
            KIVO_DOCS_LOG(1, kTagLocal, "virtual page %u of source page %u skipped", v.virtual_page,
                          v.source_page);
            continue;
        }
        KivoDocsPageInfo& record = records[v.source_page - 1];
        record.virtual_page_count += 1;
        record.page_number = v.source_page;
        record.orientation = static_cast<int32_t>(v.orientation);
    }
    std::vector<std::vector<KivoDocsVirtualPageInfo>> arrays(page_count);
    int32_t current = -1;
    for (size_t i = 0; i < page_count; ++i) {
        KivoDocsPageInfo& record = records[i];
        record.width = static_cast<uint32_t>(pages[i].width);
        record.height = static_cast<uint32_t>(pages[i].height);
        CopyTextField(record.note, pages[i].note);
        CopyTextField(record.thumbnail_url, pages[i].thumbnail_url);
        arrays[i].resize(record.virtual_page_count);
        record.virtual_pages = arrays[i].empty() ? nullptr : arrays[i].data();
        const bool opens = i == 0 || pages[i].sub_file_name != pages[i - 1].sub_file_name;
        if (opens) {
            if (current + 1 >= count)
                continue;  // only the given number of sub-files is filled
            ++current;
            CopyTextField(subs[current].name, pages[i].sub_file_name);
            subs[current].pages = &record;
            subs[current].page_count = 1;
        } else if (current >= 0 && subs[current].pages + subs[current].page_count == &record) {
            subs[current].page_count += 1;
        }
    }
    uint32_t previous_source = 0;
    size_t position = 0;
    for (const PdfVirtualPage& v : virtual_pages) {
        if (v.source_page == 0 || v.source_page > page_count)
            continue;
        if (v.source_page != previous_source)
            position = 0;
        previous_source = v.source_page;
        std::vector<KivoDocsVirtualPageInfo>& array = arrays[v.source_page - 1];
        if (position < array.size()) {
            array[position] = {v.virtual_page, v.rect.right - v.rect.left,
                               v.rect.bottom - v.rect.top};
        }
        ++position;
    }
    if (low_space) {
        KIVO_DOCS_LOG(2, kTagLocal, "low space, uSeq = %u", seq);
        call(KIVO_DOCS_LOW_SPACE, subs.empty() ? nullptr : subs.data());
    } else {
        KIVO_DOCS_LOG(3, kTagLocal, "load answered, uSeq = %u", seq);
        call(code, subs.empty() ? nullptr : subs.data());
    }
}

uint32_t KivoDocsImpl::GetPdfPageImage(const std::string& file_id,
                                       const KivoDocsPageRequest& request) {
    const uint32_t seq = GetNextSeq();
    const uint32_t page = request.virtual_page;
    const float rate = request.rate;
    KIVO_DOCS_LOG(3, kTagLocal, "start, uSeq = %u virtual_page_number = %d, rate = %f", seq,
                  static_cast<int>(page), rate);
    RemovePdfPageRequest(page, rate, file_id);
    // Listed before the job can run and look for it.
    std::lock_guard<std::mutex> lock(page_mutex_);
    const uint32_t job =
        Post([this, file_id, page, rate, seq] { PageJob(file_id, page, rate, seq); });
    page_requests_[file_id].push_back({job, page, rate, file_id, seq});
    return seq;
}

void KivoDocsImpl::RemovePdfPageRequest(uint32_t virtual_page,
                                        float rate,
                                        const std::string& file_id) {
    std::vector<PageRequest> pushed_out;
    {
        std::lock_guard<std::mutex> lock(page_mutex_);
        auto found = page_requests_.find(file_id);
        if (found == page_requests_.end())
            return;
        std::list<PageRequest>& list = found->second;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->virtual_page == virtual_page && std::fabs(it->rate - rate) < kSameRate &&
                it->file_id == file_id) {
                if (it->job_id != 0)
                    CKIVOTaskBase::CancelTask(task_, it->job_id);
                list.erase(it);
                break;
            }
        }
        while (list.size() >= kMaxPendingPerFile) {
            PageRequest oldest = list.front();
            list.pop_front();
            if (oldest.job_id != 0) {
                CKIVOTaskBase::CancelTask(task_, oldest.job_id);
                pushed_out.push_back(oldest);
            }
        }
    }
    for (const PageRequest& request : pushed_out) {
        KivoDocsPageReply reply{};
        reply.page_number = request.virtual_page;
        GetImage_Callback(request.seq, KIVO_DOCS_REQUEST_REPLACED, 1, 0, reply);
    }
}

void KivoDocsImpl::AnswerRendered(uint32_t seq,
                                  const VirtualPageImage& image,
                                  KivoDocsPageReply& reply) {
    if (image.pixels && image.width > 0 && image.height > 0) {
        KIVO_DOCS_LOG(3, kTagLocal, "GetPdfPageImage end, KivoDocsRendering");
        reply.width = static_cast<uint32_t>(image.width);
        reply.height = static_cast<uint32_t>(image.height);
        reply.buffer_size = reply.width * reply.height * 4;
        reply.pixels = image.pixels;
        GetImage_Callback(seq, 0, 1, 0, reply);
    } else {
        KIVO_DOCS_LOG(3, kTagLocal, "GetPdfPageImage failed, x:%d, y:%d", image.width,
                      image.height);
        GetImage_Callback(seq, KIVO_DOCS_NO_PIXELS, 1, 0, reply);
    }
}

bool KivoDocsImpl::MakeCurrent(const std::string& hash) {
    std::shared_ptr<KivoPdf> current = pdf_cache_->GetCurrentKivoPdf();
    if (current && current->GetHash() == hash)
        return true;
    std::shared_ptr<KivoPdf> document = pdf_cache_->GetKivoPdf(hash);
    if (!document)
        return false;
    pdf_cache_->SwitchFile(document);
    // A concurrent request finishes updating the list first.
    std::lock_guard<std::mutex> lock(page_mutex_);
    return true;
}

void KivoDocsImpl::PageJob(const std::string& file_id,
                           uint32_t virtual_page,
                           float rate,
                           uint32_t seq) {
    {
        // The job ran: it is no longer a request that a newer one can push out.
        std::lock_guard<std::mutex> lock(page_mutex_);
        auto found = page_requests_.find(file_id);
        if (found != page_requests_.end()) {
            for (PageRequest& request : found->second) {
                if (request.seq == seq)
                    request.job_id = 0;
            }
        }
    }
    std::string hash;
    int32_t type = 0;
    conversion_->GetInfoFromFileID(file_id, hash, type);
    KivoDocsPageReply reply = EmptyReply(virtual_page, rate, file_id);
    const auto finish = [&] {
        std::lock_guard<std::mutex> lock(page_mutex_);
        auto found = page_requests_.find(file_id);
        if (found == page_requests_.end())
            return;
        found->second.remove_if([&](const PageRequest& r) { return r.seq == seq; });
        if (found->second.empty())
            page_requests_.erase(found);
    };
    if (type == kTypeImage) {
        std::string path;
        bool must_download = false;
        if (!conversion_->GetOriginImage(seq, file_id, virtual_page, path, must_download)) {
            GetImage_Callback(seq, KIVO_DOCS_EXPIRED, 0, 1, reply);
        } else if (must_download) {
            GetImage_Callback(seq, 0, 0, 1, reply);
        } else if (!path.empty()) {
            CopyTextField(reply.image_path, path);
            GetImage_Callback(seq, 0, 1, 1, reply);
        } else {
            GetImage_Callback(seq, KIVO_DOCS_EMPTY_PATH, 1, 1, reply);
        }
        finish();
        return;
    }
    if (hash.empty() || !MakeCurrent(hash)) {
        GetImage_Callback(seq, KIVO_DOCS_EXPIRED, 1, 0, reply);
        finish();
        return;
    }
    std::shared_ptr<KivoPdf> current = pdf_cache_->GetCurrentKivoPdf();
    if (!current || virtual_page > current->GetVirtualPageCount()) {
        KIVO_DOCS_LOG(1, kTagLocal, "virtual page %u beyond the document", virtual_page);
        GetImage_Callback(seq, KIVO_DOCS_NO_IMAGE, 1, 0, reply);
        finish();
        return;
    }
    KIVO_DOCS_LOG(3, kTagLocal, "start GetVirtualPageImage");
    VirtualPageImage image;
    bool downloading = false;
    const int served =
        pdf_cache_->GetVirtualPageImage(seq, file_id, virtual_page, rate, image, downloading);
    if (served != 0) {
        KIVO_DOCS_LOG(1, kTagLocal, "GetPdfPageImage end, have error");
        GetImage_Callback(
            seq, served == kPdfCacheBadRate ? KIVO_DOCS_EMPTY_ARGUMENT : KIVO_DOCS_NO_IMAGE, 1, 0,
            reply);
    } else if (downloading) {
        KIVO_DOCS_LOG(3, kTagLocal, "GetPdfPageImage end, KKivoDocsDownloading");
        GetImage_Callback(seq, 0, 0, 0, reply);
    } else {
        AnswerRendered(seq, image, reply);
    }
    finish();
}

uint32_t KivoDocsImpl::UnloadPdf(const std::string& file_id) {
    const uint32_t seq = GetNextSeq();
    KIVO_DOCS_LOG(3, kTagUpload, "file_id:%s", file_id.c_str());
    RunOnMain([this, file_id] {
        std::string hash;
        int32_t type = 0;
        conversion_->GetInfoFromFileID(file_id, hash, type);
        pdf_cache_->ClearCache(hash);
        conversion_->CancelDownloadTask(hash);
        std::lock_guard<std::mutex> lock(page_mutex_);
        page_requests_.erase(file_id);
    });
    return seq;
}

void KivoDocsImpl::SetDisplayType(int type) {
    KIVO_DOCS_LOG(3, kTagLocal, "displayType = %u,", static_cast<unsigned>(type));
    // Pages render to fit their piece whatever the type: nothing else reads it.
    display_type_ = type;
}

void KivoDocsImpl::ResetSplitSize(uint32_t width, uint32_t height) {
    RunOnMain([this, width, height] {
        pdf_cache_->SetSplitSize(static_cast<int32_t>(width), static_cast<int32_t>(height));
    });
}

void KivoDocsImpl::Download(const PdfPageFileRequest& request) {
    Download(request.seq, request.urls, request.file_name, request.hash, request.file_id,
             static_cast<int32_t>(request.virtual_page), request.rate, request.doc_type);
}

void KivoDocsImpl::PreDownload(const std::vector<std::string>& urls,
                               const std::string& file_name,
                               const std::string& hash,
                               const std::string& file_id) {
    const std::list<std::string> list(urls.begin(), urls.end());
    task_manager_->PreDownload(list, file_name, hash, file_id);
}

void KivoDocsImpl::Download(uint32_t seq,
                            const std::vector<std::string>& urls,
                            const std::string& file_name,
                            const std::string& hash,
                            const std::string& file_id,
                            int32_t virtual_page,
                            float rate,
                            int32_t type) {
    const std::string first = urls.empty() ? std::string() : urls.front();
    KIVO_DOCS_LOG(3, kTagDownload,
                  "start,GetImage_Seq = %u url = %s, filename = %s, virtualPageNum = %d, rate = %f",
                  seq, first.c_str(), file_name.c_str(), virtual_page, rate);
    // Queued, so that the request's "not ready" answer comes first.
    Post([=] {
        if (!first.empty() && IsUrlTimeExpire(first.c_str())) {
            conversion_->RemoveCacheFromFileID(file_id);
            pdf_cache_->ClearCache(hash);
            Download_Callback(seq, KIVO_DOCS_EXPIRED, file_name, hash, file_id, virtual_page, rate,
                              type);
            return;
        }
        conversion_->DownLoadDocument(seq, urls, file_name, hash, file_id, virtual_page, rate,
                                      type);
        KIVO_DOCS_LOG(3, kTagDownload, "Download end");
    });
}

void KivoDocsImpl::Download_Callback(uint32_t seq,
                                     int32_t code,
                                     const std::string& file_name,
                                     const std::string& hash,
                                     const std::string& file_id,
                                     int32_t virtual_page,
                                     float rate,
                                     int32_t type) {
    RunOnMain([=] { DownloadEnd(seq, code, file_name, hash, file_id, virtual_page, rate, type); });
}

void KivoDocsImpl::DownloadEnd(uint32_t seq,
                               int32_t code,
                               const std::string& file_name,
                               const std::string& hash,
                               const std::string& file_id,
                               int32_t virtual_page,
                               float rate,
                               int32_t type) {
    KivoDocsPageReply reply = EmptyReply(static_cast<uint32_t>(virtual_page), rate, file_id);
    if (type == kTypeImage) {
        if (seq == 0)
            return;
        const int32_t source = virtual_page == 1 ? 1 : 2;
        if (code != 0) {
            GetImage_Callback(seq, code, 0, source, reply);
            return;
        }
        std::vector<PdfPage> pages;
        if (!conversion_->GetImageCache(file_id, pages) || pages.empty() || virtual_page < 1 ||
            static_cast<size_t>(virtual_page) > pages.size()) {
            GetImage_Callback(seq, KIVO_DOCS_NO_IMAGE, 1, source, reply);
            return;
        }
        std::string path;
        reply.page_number = 1;
        if (!conversion_->GetDecyptImage(hash, file_name, path,
                                         pages[static_cast<size_t>(virtual_page) - 1].encrypt)) {
            GetImage_Callback(seq, KIVO_DOCS_NO_IMAGE, 1, source, reply);
        } else if (path.empty()) {
            GetImage_Callback(seq, KIVO_DOCS_EMPTY_PATH, 1, source, reply);
        } else {
            CopyTextField(reply.image_path, path);
            GetImage_Callback(seq, 0, 1, source, reply);
        }
        return;
    }
    if (seq != 0) {
        if (code != 0) {
            GetImage_Callback(seq, code, 0, 0, reply);
            return;
        }
        if (!MakeCurrent(hash))
            return;
        // Known before the render, or a small page file would be fetched again.
        pdf_cache_->NoteArrived(hash, file_name);
        VirtualPageImage image;
        bool downloading = false;
        pdf_cache_->GetVirtualPageImage(seq, file_id, static_cast<uint32_t>(virtual_page), rate,
                                        image, downloading);
        if (downloading)
            return;  // its own end answers
        AnswerRendered(seq, image, reply);
    }
    if (code == 0)
        pdf_cache_->PreDownload(hash, file_name);
}

}  // namespace KIVO
